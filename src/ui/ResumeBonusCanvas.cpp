/*
 * Shows an amount of gold and, for a watched video, pays the rest of the multiplied amount. init()
 * sets the amount and its source, and show() must come after it because the labels are filled only
 * there. reward() runs asynchronously: its answer arrives in a callback that pays, closes the
 * screen and opens an alert.
 */
#include "ui/ResumeBonusCanvas.hpp"

#include "core/DatabaseManager.hpp"
#include "core/GameDefine.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "rules/AwayLogic.hpp"
#include "rules/GoldLogic.hpp"
#include "services/ADService.hpp"
#include "ui/DialogManager.hpp"
#include "ui/ScreenFade.hpp"

namespace Tumblepaw::UIModule {

void ResumeBonusCanvas::awake() {
    node()->setActive(false);
}

void ResumeBonusCanvas::show() {
    node()->setActive(true);
    if (auto* label = goldLabel.get()) label->text = GoldLogic::getGoldStr(earn);
    if (auto* label = awayLabel.get()) label->text = AwayLogic::awayText(awaySeconds);
    ScreenFade::open(node());
}

void ResumeBonusCanvas::reward() {
    if (rewarding_) return;
    // Set before the video is asked for, so a second press can't start another request for the
    // same amount.
    rewarding_ = true;
    // The canvas may be gone by the time the video answers, so the callback holds a Ref and checks
    // it instead of keeping a plain pointer.
    engine::Ref<ResumeBonusCanvas> self(this);
    QuillonAD::ADService::Instance()->showReward([self](QuillonAD::ADService::RewardRes res) {
        ResumeBonusCanvas* canvas = self.get();
        if (!canvas) return;
        // Cleared whatever the answer, so the player can press again after a video that didn't
        // finish.
        canvas->rewarding_ = false;
        using Res = QuillonAD::ADService::RewardRes;
        if (res == Res::OK) {
            auto* db = DatabaseManager::i();
            if (db && db->userConfigData) db->userConfigData->rewardCount += 1;
            // The amount itself is already credited, hence the factor less one. With a factor of 3
            // and 100 gold this pays 200, while the alert below shows the full 300.
            if (db && db->playerData)
                GoldLedger::pay(*db->playerData, canvas->earn * (GameDefine::TREASURE_MOVIE_REWARD_MAG - 1),
                                canvas->source);
            canvas->hide();
            if (auto* dialogs = DialogManager::i())
                dialogs->showGoldAlert(canvas->earn * GameDefine::TREASURE_MOVIE_REWARD_MAG);
        } else if (res == Res::LOAD) {
            DialogManager::showDialogRewardError();
        }
    });
}

void ResumeBonusCanvas::hide() {
    node()->setActive(false);
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<ResumeBonusCanvas>("ResumeBonusCanvas")
                            .field("goldLabel", &ResumeBonusCanvas::goldLabel)
                            .field("awayLabel", &ResumeBonusCanvas::awayLabel)
                            .op("reward", &ResumeBonusCanvas::reward)
                            .op("hide", &ResumeBonusCanvas::hide)
                            .done();
}

}  // namespace Tumblepaw::UIModule
