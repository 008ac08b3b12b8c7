#include "ui/EarnRenderer.hpp"

#include "master/StringWrapper.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/scene/SceneNode.hpp"
#include "rules/GoldLogic.hpp"
#include "rules/ToolLogic.hpp"

namespace Tumblepaw::UIModule {

void EarnRenderer::awake() {
    label = node()->getComponent<engine::Text>();
}

void EarnRenderer::update() {
    engine::Text* t = label.get();
    if (!t) return;
    double e = GoldLogic::getEarnGoldSeconds();
    if (ToolLogic::isDoubleMode()) e *= 2;
    t->text = StringWrapper::get("+[p1]|sec", "HUD_EARN_PER_SEC", {GoldLogic::getGoldStr(e)});
}

namespace {
const bool registered = engine::ComponentRegistry::instance().add<EarnRenderer>("EarnRenderer").done();
}

}  // namespace Tumblepaw::UIModule
