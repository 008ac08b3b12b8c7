/*
 * Runs the seven-day gift calendar: decides when to offer it, draws it and pays a claim. A start
 * or a return arms it, and the next one-second tick of update() either drops the offer or queues
 * it behind other dialogs. While the calendar is open the same tick redraws it instead. A click on
 * the claim button pays through DailyGiftLogic, hands the receipt to ClaimFlight and starts a
 * countdown after which update() closes the screen.
 */
#include "ui/DailyGiftCanvas.hpp"

#include <string>

#include "core/DateUtil.hpp"
#include "game/AppManager.hpp"
#include "master/StringMasterManager.hpp"
#include "platform/hub/NotificationCenter.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "rules/GoldLogic.hpp"
#include "rules/TutorialLogic.hpp"
#include "ui/ClaimFlight.hpp"
#include "ui/DailyGiftLogic.hpp"
#include "ui/DialogManager.hpp"
#include "ui/ScreenFade.hpp"
#include "ui/UIManager.hpp"

namespace Tumblepaw::UIModule {

namespace {
// Tolerates a null node or one without a Text, so find() results can be passed in unchecked.
void setText(engine::SceneNode* n, const std::string& text) {
    if (auto* t = n ? n->getComponent<engine::Text>() : nullptr) t->text = text;
}

}  // namespace

void DailyGiftCanvas::awake() {
    wrapper = node()->find("Wrapper");
    if (!wrapper) {
        engine::log::error("daily gift screen has no wrapper");
        return;
    }
    // Only the child is hidden. This node stays active, so update() keeps running and can offer
    // the gift later.
    wrapper->setActive(false);
    // Every kind of return, not only a pause and resume: a machine that slept comes back by a
    // gap between two frames, with no resume at all.
    engine::NotificationCenter::instance().addObserver(this, GameModule::AppManager::RETURNED,
                                                       [this](const engine::Notification&) { arm(); });
}

void DailyGiftCanvas::start() {
    arm();
}

// During the tutorial this disarms, and the offer then waits for the next return to arm it again.
void DailyGiftCanvas::arm() {
    // The tutorial's first minute is the player's own; the badge on the tools button waits.
    armed_ = !TutorialLogic::isTutor();
}

void DailyGiftCanvas::update() {
    // Zero means no close is pending. The screen may have been closed by hand during the
    // countdown, hence the isShowing() check.
    if (closeIn_ > 0) {
        closeIn_ -= engine::Time::deltaTime();
        if (closeIn_ <= 0 && isShowing()) hide();
    }
    _time += engine::Time::deltaTime();
    // One tick a second is enough. It also lets an open calendar notice midnight and enable the
    // claim button for the new day.
    if (_time < 1) return;
    _time = 0;
    if (isShowing())
        render();
    else
        offerOncePerDay();
}

bool DailyGiftCanvas::isShowing() const {
    return wrapper && wrapper->activeSelf();
}

// One attempt per arming: armed_ is cleared whether the offer is dropped or queued, so later ticks
// return at once.
void DailyGiftCanvas::offerOncePerDay() {
    if (!armed_) return;
    auto& store = engine::PreferenceStore::instance();
    const std::string today = std::to_string(Quillon::DateUtil::getDay(Quillon::DateUtil::getNow()));
    if (!DailyGiftLogic::canClaim() || store.getString(OFFERED_KEY) == today) {
        armed_ = false;
        return;
    }
    // The queued call may run after this canvas is gone, so it holds a Ref and checks it rather
    // than capturing this.
    armed_ = false;
    // After the return's welcome-back or whatever other screen is open.
    engine::Ref<DailyGiftCanvas> self(this);
    DialogManager::enqueue(ScreenQueue::Slot::DAILY_GIFT, [self] {
        DailyGiftCanvas* canvas = self.get();
        auto& store = engine::PreferenceStore::instance();
        // Read again, because the day may have changed while the offer waited in the queue.
        const std::string day = std::to_string(Quillon::DateUtil::getDay(Quillon::DateUtil::getNow()));
        // Claimed or shown from the tools fan while it waited: nothing left to offer.
        if (!canvas || canvas->isShowing() || !DailyGiftLogic::canClaim() ||
            store.getString(OFFERED_KEY) == day)
            return;
        // Stored when the calendar really opens, not when it is queued, so an offer that never got
        // its turn doesn't use up the day.
        store.setString(OFFERED_KEY, day);
        canvas->show();
    });
}

void DailyGiftCanvas::show() {
    // Cancels a close left over from a claim, which would otherwise shut the calendar soon after
    // it was reopened.
    closeIn_ = 0;
    if (engine::SceneNode* w = wrapper.get()) w->setActive(true);
    ScreenFade::open(wrapper.get());
    _time = 0;
    render();
}

void DailyGiftCanvas::hide() {
    if (engine::SceneNode* w = wrapper.get()) w->setActive(false);
    if (UIManager* hud = UIManager::i()) hud->renderBadges();
}

// The order of the checks sets which line wins: with a gift waiting, too little room for its
// baskets is told before a broken streak.
std::string DailyGiftCanvas::message() {
    const int next = DailyGiftLogic::getNextDay();
    if (!DailyGiftLogic::canClaim()) {
        auto d = DailyGiftLogic::getData();
        // The day after the one claimed, wrapping round: 3 gives 4, and 7 gives 7 % 7 + 1 = 1.
        return StringMasterManager::get("DAILY_GIFT_TOMORROW",
                                        std::to_string(d ? d->day % DailyGiftLogic::DAYS + 1 : 1));
    }
    if (!DailyGiftLogic::hasRoom(next)) return StringMasterManager::get("GIFT_BASKETS_WAIT");
    if (DailyGiftLogic::isStreakBroken()) return StringMasterManager::get("DAILY_GIFT_STREAK_RESET");
    return StringMasterManager::get("DAILY_GIFT_READY", std::to_string(next));
}

void DailyGiftCanvas::render() {
    engine::SceneNode* w = wrapper.get();
    if (!w) return;
    const bool claimable = DailyGiftLogic::canClaim();
    auto data = DailyGiftLogic::getData();
    // Today's cell while the gift waits; the days before it in this streak carry a tick.
    const int current = claimable ? DailyGiftLogic::getNextDay() : (data ? data->day + 1 : 1);
    // Days below `current` get the tick. With day 3 just claimed, `current` is 4 and days 1 to 3
    // are ticked; after day 7 it is 8, so the whole week is. With day 4 waiting, the same three
    // are ticked and day 4 glows.
    for (int day = 1; day <= DailyGiftLogic::DAYS; ++day) {
        engine::SceneNode* cell = w->find("Panel/Days/Day" + std::to_string(day));
        if (!cell) continue;
        const DailyGiftLogic::Reward r = DailyGiftLogic::getReward(day);
        setText(cell->find("Label"), StringMasterManager::get("DAILY_GIFT_DAY", std::to_string(day)));
        std::string amount = r.baskets > 0 ? "x" + std::to_string(r.baskets)
                                           : GoldLogic::getGoldStr(DailyGiftLogic::rewardGold(day));
        if (r.doubleMode) amount += " +2x";
        setText(cell->find("Amount"), amount);
        if (engine::SceneNode* icon = cell->find("Icon"))
            if (auto* img = icon->getComponent<engine::Image>())
                img->sprite = r.baskets > 0 ? "Sprites/eggicon" : "Sprites/HUD/coin";
        if (engine::SceneNode* check = cell->find("Check")) check->setActive(day < current);
        if (engine::SceneNode* glow = cell->find("Glow")) glow->setActive(claimable && day == current);
    }
    setText(w->find("Panel/Message"), message());
    if (engine::SceneNode* b = w->find("Panel/ClaimButton")) {
        auto* button = b->getComponent<engine::Button>();
        if (button) button->interactable = claimable;
        if (auto* img = b->getComponent<engine::Image>())
            img->sprite =
                button && button->interactable ? "Sprites/UI/button_green" : "Sprites/UI/button_grey";
    }
}

void DailyGiftCanvas::onClickButton(engine::SceneNode* btn) {
    if (!btn) return;
    if (btn->name == "CloseButton") {
        hide();
    } else if (btn->name == "ClaimButton") {
        RewardGranter::Receipt receipt;
        bool paid = false;
        {
            // The collector lives just for the claim; the inner scope ends it before the receipt
            // is used below.
            RewardGranter::Collect collect(receipt);
            paid = DailyGiftLogic::claim();
        }
        // Redrawn even when nothing was paid, so the button and message match the current state.
        // An unpaid claim leaves the calendar open.
        render();
        if (UIManager* hud = UIManager::i()) hud->renderBadges();
        if (!paid) return;
        // Today's tick shows for a beat, then the calendar steps aside: the coins reach the pill
        // and the baskets land on their tiles in plain view.
        closeIn_ = CLOSE_AFTER_CLAIM;
        auto from = ClaimFlight::centreOf(btn);
        // The baskets' delay equals the closing delay, so they set off as the calendar goes. The
        // gift is already paid here; without a layer or a start point just the animation is lost.
        if (ClaimFlight* flight = ClaimFlight::get(); flight && from)
            flight->play(*from, receipt, CLOSE_AFTER_CLAIM);
    }
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<DailyGiftCanvas>("DailyGiftCanvas")
                            .op("show", &DailyGiftCanvas::show)
                            .op("hide", &DailyGiftCanvas::hide)
                            .op("onClickButton", &DailyGiftCanvas::onClickButton)
                            .done();
}

}  // namespace Tumblepaw::UIModule
