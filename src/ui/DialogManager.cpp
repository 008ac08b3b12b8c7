#include "ui/DialogManager.hpp"

#include "master/StringWrapper.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/layout/LayoutLoader.hpp"
#include "platform/log/Log.hpp"
#include "presentation/TemplateFinder.hpp"
#include "ui/GoldAlertCanvas.hpp"
#include "ui/ResumeBonusCanvas.hpp"

namespace Tumblepaw::UIModule {

engine::SceneNode* DialogManager::canvas(engine::Ref<engine::SceneNode>& slot, const std::string& templatePath) {
    if (engine::SceneNode* existing = slot.get()) return existing;
    auto tpl = TemplateFinder::getTemplate(templatePath);
    if (!tpl) {
        engine::log::error("no dialog template {}", templatePath);
        return nullptr;
    }
    std::string err;
    engine::SceneNode* made = engine::instantiate(*tpl, node(), &err);
    if (!made) engine::log::error("{}", err);
    slot = made;
    return made;
}

void DialogManager::showResumeBonus(double earn) {
    if (auto* n = canvas(resumeBonusCanvas, "Templates/ForDialog/ResumeBonusCanvas"))
        if (auto* c = n->getComponent<ResumeBonusCanvas>()) {
            c->init(earn);
            c->show();
        }
}

void DialogManager::showTreasureBonus(double earn) {
    if (auto* n = canvas(treasureBonusCanvas, "Templates/ForDialog/TreasureBonusCanvas"))
        if (auto* c = n->getComponent<ResumeBonusCanvas>()) {
            c->init(earn);
            c->show();
        }
}

void DialogManager::showGoldAlert(double earn) {
    if (auto* n = canvas(goldAlertCanvas, "Templates/ForDialog/GoldAlertCanvas"))
        if (auto* c = n->getComponent<GoldAlertCanvas>()) c->show(earn);
}

void DialogManager::showDialogRewardError() {
    // The message dialog itself arrives with the other dialogs; until then the notice is logged.
    engine::log::warning("{}: {}", StringWrapper::get("Now Loading...", "LOAD_ERROR_TITLE"),
                         StringWrapper::get("Again later.", "LOAD_ERROR_MESSAGE"));
}

namespace {
const bool registered = engine::ComponentRegistry::instance().add<DialogManager>("DialogManager").done();
}

}  // namespace Tumblepaw::UIModule
