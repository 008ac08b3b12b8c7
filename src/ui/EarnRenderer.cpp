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
    // The label is written again only when the rate or the language changes: its pattern is
    // looked up in the string table by a walk over every row.
    const std::optional<std::string>& lang = StringMasterManager::getLang();
    if (!patternRead_ || lang != patternLang_) {
        patternLang_ = lang;
        patternRead_ = true;
        shownEarn_ = -1;
    }
    if (e == shownEarn_) return;
    shownEarn_ = e;
    t->text = StringWrapper::get(kDefault, "HUD_EARN_PER_SEC", {GoldLogic::getGoldStr(e)});
}

namespace {
const bool registered = engine::ComponentRegistry::instance().add<EarnRenderer>("EarnRenderer").done();
}

}  // namespace Tumblepaw::UIModule
