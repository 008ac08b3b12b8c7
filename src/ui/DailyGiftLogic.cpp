/*
 * Keeps the rules of the gift calendar over a single stored record: the last streak day claimed
 * and when. Whether a gift waits, which day it is and whether the streak broke are all worked out
 * from that record and today's day number. claim() pays through RewardGranter, then updates the
 * record and saves.
 */
#include "ui/DailyGiftLogic.hpp"

#include <algorithm>

#include "core/DatabaseManager.hpp"
#include "core/DateUtil.hpp"
#include "platform/log/Log.hpp"
#include "rules/RewardLogic.hpp"
#include "ui/RewardGranter.hpp"

namespace Tumblepaw {

namespace {
int64_t today() {
    return Quillon::DateUtil::getDay(Quillon::DateUtil::getNow());
}
// Both values must be set; a record with just one of them starts at day 1.
bool everClaimed(const DailyGiftData& d) {
    return d.day > 0 && d.lastClaimDate.ticks > 0;
}
}  // namespace

DailyGiftLogic::Reward DailyGiftLogic::getReward(int day) {
    // Rising through the week: gold and baskets by turns, the seventh day the richest.
    static constexpr Reward kWeek[DAYS] = {{3, 0, false},  {0, 1, false}, {5, 0, false}, {0, 2, false},
                                           {10, 0, false}, {0, 3, false}, {20, 0, true}};
    // Out-of-range days are clamped: 0 reads day 1 and 9 reads day 7.
    return kWeek[std::clamp(day, 1, DAYS) - 1];
}

std::shared_ptr<DailyGiftData> DailyGiftLogic::getData() {
    DatabaseManager* db = DatabaseManager::i();
    if (!db) return nullptr;
    if (!db->dailyGiftData) db->dailyGiftData = std::make_shared<DailyGiftData>();
    return db->dailyGiftData;
}

bool DailyGiftLogic::canClaim() {
    auto d = getData();
    if (!d) return false;
    return !everClaimed(*d) || today() > Quillon::DateUtil::getDay(d->lastClaimDate);
}

int DailyGiftLogic::getNextDay() {
    auto d = getData();
    if (!d || !everClaimed(*d) || isStreakBroken()) return 1;
    // Day 3 leads to 4, and day 7 wraps to 7 % 7 + 1 = 1.
    return std::clamp(d->day, 1, DAYS) % DAYS + 1;
}

bool DailyGiftLogic::isStreakBroken() {
    auto d = getData();
    // Claimed on day number 10, the streak holds on 11 and is broken from 12.
    return d && everClaimed(*d) && today() > Quillon::DateUtil::getDay(d->lastClaimDate) + 1;
}

double DailyGiftLogic::rewardGold(int day) {
    return RewardLogic::goldForMinutes(getReward(day).minutes);
}

bool DailyGiftLogic::hasRoom(int day) {
    return UIModule::RewardGranter::freeTiles() >= getReward(day).baskets;
}

bool DailyGiftLogic::claim() {
    if (!canClaim()) return false;
    const int day = getNextDay();
    // Baskets go first because their grant can fail, and at that point nothing else has been paid
    // or recorded.
    const Reward reward = getReward(day);
    // A full board holds the baskets until tiles free up: claiming always keeps the streak.
    if (reward.baskets > 0 && !UIModule::RewardGranter::grantBaskets(reward.baskets)) return false;
    UIModule::RewardGranter::grantGold(rewardGold(day));
    if (reward.doubleMode) UIModule::RewardGranter::grantDoubleMode();
    auto d = getData();
    // Written after paying, since getNextDay() reads these same fields.
    d->day = day;
    d->lastClaimDate = Quillon::DateUtil::getNow();
    engine::log::info("daily gift: day {} claimed", day);
    if (DatabaseManager* db = DatabaseManager::i()) db->save();
    return true;
}

}  // namespace Tumblepaw
