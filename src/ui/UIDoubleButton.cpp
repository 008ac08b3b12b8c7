/*
 * Runs a button that leads from a click to a dialog, then to a reward video, and finally to a
 * stored date. Separately, refresh polls ToolLogic about once a second to set the overlay and the
 * button, so the two halves meet only through saved data.
 */
#include "ui/UIDoubleButton.hpp"

#include "core/DatabaseManager.hpp"
#include "core/DateUtil.hpp"
#include "master/StringWrapper.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/time/Time.hpp"
#include "rules/ToolLogic.hpp"
#include "ui/DialogManager.hpp"

namespace Tumblepaw {

using QuillonAD::ADService;

void UIDoubleButton::update() {
    _time += engine::Time::deltaTime();
    if (_time > 1.0f) {
        _time = 0;
        refresh();
    }
}

void UIDoubleButton::refresh() {
    if (engine::Image* o = overlay.get()) o->fillAmount = ToolLogic::getDoubleModeRest();
    if (engine::Button* b = btn.get()) b->interactable = !ToolLogic::isDoubleMode();
}

void UIDoubleButton::onClick() {
    // The button's state can be up to about a second old, so the mode is checked again here.
    if (ToolLogic::isDoubleMode()) return;
    UIModule::DialogManager* dialogs = UIModule::DialogManager::i();
    if (!dialogs) return;
    UIModule::DialogManager::Param p = UIModule::DialogManager::createParam();
    p.title = StringWrapper::get("2x MODE", "DOUBLE_MODE");
    p.buttons = {"MOVIE", "CANCEL"};
    p.imagePath = "Sprites/MovieImage";
    // The handlers from here on are static and capture nothing, so a late answer does not depend
    // on this button still existing.
    p.callback = [](const UIModule::DialogManager::Response& r) { onDialogResponse(r.index); };
    dialogs->showDialog(p);
}

void UIDoubleButton::onDialogResponse(int index) {
    if (index != 0) return;
    if (ADService* ads = ADService::Instance())
        ads->showReward([](ADService::RewardRes res) { onRewardRes(res); });
}

void UIDoubleButton::onRewardRes(ADService::RewardRes res) {
    if (res == ADService::RewardRes::LOAD) {
        UIModule::DialogManager::showDialogRewardError();
        return;
    }
    if (res != ADService::RewardRes::OK) return;
    DatabaseManager* db = DatabaseManager::i();
    if (!db) return;
    if (db->userConfigData) db->userConfigData->rewardCount += 1;
    // The button and overlay are not touched here; they follow at the next refresh.
    if (db->userOptionData) db->userOptionData->lastDoubleDate = Quillon::DateUtil::getNow();
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<UIDoubleButton>("UIDoubleButton")
                            .field("btn", &UIDoubleButton::btn)
                            .field("overlay", &UIDoubleButton::overlay)
                            .op("onClick", &UIDoubleButton::onClick)
                            .done();
}

}  // namespace Tumblepaw
