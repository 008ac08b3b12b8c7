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
    constexpr std::string_view kDefault = "+[p1]/s";
    const std::optional<std::string>* raw = StringMasterManager::rawValue("HUD_EARN_PER_SEC");
    std::string_view pattern = raw && *raw && !(*raw)->empty() ? std::string_view(**raw) : kDefault;
    if (e == shownEarn_ && pattern == shownPattern_) return;
    shownEarn_ = e;
    shownPattern_ = pattern;
    t->text = StringWrapper::get(kDefault, "HUD_EARN_PER_SEC", {GoldLogic::getGoldStr(e)});
}

namespace {
const bool registered = engine::ComponentRegistry::instance().add<EarnRenderer>("EarnRenderer").done();
}

}  // namespace Tumblepaw::UIModule
