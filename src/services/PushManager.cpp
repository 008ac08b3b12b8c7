/*
 * Works out which local notifications to leave behind and hands them to LocalNotificationWrapper.
 * setPushNotification clears the old ones, builds the general reminders in order of priority and
 * the gift's separately, then drops those that fall too close to one already kept. cancel alone
 * only clears. No state is kept between calls: each one starts from the clock, the player record
 * and the gift's claim state, so calling it twice leaves one set, not two.
 */
#include "services/PushManager.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/DatabaseManager.hpp"
#include "core/DateUtil.hpp"
#include "master/MasterManager.hpp"
#include "master/StringMasterManager.hpp"
#include "master/StringWrapper.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/LocalNotifications.hpp"
#include "platform/time/Clock.hpp"
#include "rules/AwayLogic.hpp"
#include "rules/GoldLogic.hpp"
#include "rules/TutorialLogic.hpp"
#include "services/LocalNotificationWrapper.hpp"
#include "ui/DailyGiftLogic.hpp"

namespace Tumblepaw {

std::string PushManager::makeReminderBody() {
    DatabaseManager* db = DatabaseManager::i();
    // Without a player record there is nothing earned to speak of; level 0 reads as "keep going".
    int level = db && db->playerData ? db->playerData->level : 0;
    // With no animal rows topLevel stays 0, so even a player at level 0 gets the earnings text.
    int topLevel = 0;
    for (const auto& row : MasterManager::animalMasterList)
        if (row) topLevel = std::max(topLevel, row->level);
    if (level < topLevel) return StringMasterManager::get("PUSH_NEXT_LEVEL");
    // What an hour away pays by the away rule.
    double earned = AwayLogic::gold(3600, GoldLogic::getEarnGoldSeconds());
    const std::string gold = GoldLogic::getGoldStr(earned);
    std::string body = StringMasterManager::get("PUSH_MES_EARN", gold);
    // An empty translation falls back to English, so the reminder does not go out without a body.
    return body.empty() ? "You earned " + gold : body;
}

bool PushManager::makeGiftReminder(engine::DateTime now, LocalNotificationWrapper::Param& p) {
    // The first friendly hour at which a gift waits unclaimed: later today while today's is
    // still to claim, else tomorrow's.
    engine::DateTime fire = LocalNotificationWrapper::toSafeDateTime(now);
    // Left at 11:55, noon is only 300 s off, so the reminder moves to tomorrow. After 21:00 the
    // friendly hour lies behind now, the difference is negative and the same happens.
    const bool today = DailyGiftLogic::canClaim() && fire.secondsSince(now) > GIFT_REMINDER_MIN_DELAY &&
                       Quillon::DateUtil::getDay(fire) == Quillon::DateUtil::getDay(now);
    if (!today) {
        // Midnight at the start of tomorrow, in ticks and with now's kind; from there the friendly
        // hour is 12:00.
        const int64_t tomorrow = Quillon::DateUtil::getDay(now) + 1;
        const engine::DateTime morning{tomorrow * 86400 * engine::DateTime::kTicksPerSecond, now.kind};
        fire = LocalNotificationWrapper::toSafeDateTime(morning);
    }
    p = LocalNotificationWrapper::createParam();
    p.title = StringWrapper::get("Daily gift", "DAILY_GIFT_TITLE");
    p.body = StringWrapper::get("Your daily gift is waiting. Come and open it!", "PUSH_DAILY_GIFT");
    p.fireDate = fire;
    return true;
}

void PushManager::setPushNotification() {
    engine::LocalNotifications::Batch batch;
    cancel();
    engine::log::info("PUSH NOTIFICATION");
    std::string body = makeReminderBody();
    engine::DateTime now = engine::Clock::now();
    std::vector<LocalNotificationWrapper::Param> planned;
    if (TutorialLogic::isTutor()) {
        LocalNotificationWrapper::Param p = LocalNotificationWrapper::createParam();
        p.title = StringWrapper::get("Let's play!", "PUSH_TITLE_TUTORIAL");
        p.body = StringMasterManager::get("PUSH_TUTORIAL");
        p.fireDate = now.addSeconds(TUTORIAL_DELAY_SECONDS);
        planned.push_back(p);
    }
    // Days count from now, then snap to that day's friendly hour: leaving at 10:00 gives 12:00
    // each time.
    for (int days : REMINDER_DAYS) {
        LocalNotificationWrapper::Param p = LocalNotificationWrapper::createParam();
        p.title = StringWrapper::get("Snoutville Stars", "APP_TITLE");
        p.body = body;
        p.fireDate = LocalNotificationWrapper::toSafeDateTime(now.addSeconds(days * 86400.0));
        planned.push_back(p);
    }
    LocalNotificationWrapper::Param gift;
    const bool hasGift = makeGiftReminder(now, gift);
    // One reminder at a time: one that would come within the gap of another gives way, and the
    // gift's, which asks for something particular, goes before a general one.
    std::vector<engine::DateTime> taken;
    if (hasGift) taken.push_back(gift.fireDate);
    // Exactly 3600 s apart is no clash. Left at 11:30 with a gift unclaimed, the tutorial reminder
    // for 11:40 is 1200 s from the gift's 12:00 and is dropped.
    auto clashes = [&taken](const engine::DateTime& t) {
        for (const engine::DateTime& o : taken)
            if (std::abs(t.secondsSince(o)) < REMINDER_GAP_SECONDS) return true;
        return false;
    };
    for (const auto& p : planned) {
        if (clashes(p.fireDate)) continue;
        taken.push_back(p.fireDate);
        LocalNotificationWrapper::setLocalNotification(p);
    }
    if (hasGift) LocalNotificationWrapper::setLocalNotification(gift);
}

void PushManager::cancel() {
    LocalNotificationWrapper::clearAllNotification();
    engine::log::info("PUSH CANCEL");
}

namespace {
const bool registered = engine::ComponentRegistry::instance().add<PushManager>("PushManager").done();
}

}  // namespace Tumblepaw
