/*
 * Keeps one progress record per mission category and pays out its ranks one at a time. A record
 * holds the last claimed rank and a running count; the mission in play is the next rank, reached
 * when the count meets its target. addProgress and refresh raise the count, and claim pays, raises
 * the rank and saves. Claiming does not reset the count, so targets are measured against the
 * running total.
 */
#include "ui/MissionLogic.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/DatabaseManager.hpp"
#include "core/DateUtil.hpp"
#include "master/MasterManager.hpp"
#include "platform/log/Log.hpp"
#include "rules/RewardLogic.hpp"
#include "ui/MissionCanvas.hpp"
#include "ui/QuestLogic.hpp"
#include "ui/RewardGranter.hpp"

namespace Tumblepaw {

namespace {
// The starting count of a new record, taken from what the save already holds so that earlier play
// is credited. Negative counts are read as 0: merges of 3, -1 and 5 give 8. TAP has no case and
// starts at 0.
int32_t initialProgress(const DatabaseManager& db, MissionCategory category) {
    long sum = 0;
    switch (category) {
        case MissionCategory::LV:
            return db.playerData ? db.playerData->level : 0;
        case MissionCategory::SHOP:
            for (const auto& a : db.playerAnimalDataList)
                if (a) sum += std::max(a->shopCount, 0);
            break;
        case MissionCategory::MERGE:
            for (const auto& a : db.playerAnimalDataList)
                if (a) sum += std::max(a->mergeCount, 0);
            break;
        case MissionCategory::RETENSION:
            return 1;  // today
        default:
            return 0;
    }
    return static_cast<int32_t>(std::min<long>(sum, std::numeric_limits<int32_t>::max()));
}
}  // namespace

std::shared_ptr<const MissionMaster> MissionLogic::getMissionMaster(MissionCategory category) {
    for (const auto& m : MasterManager::missionMasterList)
        if (m && m->category == category) return m;
    return nullptr;
}

std::shared_ptr<const MissionMaster> MissionLogic::getMissionMaster(MissionCategory category, int rank) {
    for (const auto& m : MasterManager::missionMasterList)
        if (m && m->category == category && m->rank == rank) return m;
    return nullptr;
}

// A new record has rank 0, so its mission is rank 1. When no master has the next rank the result
// is null, and isReached then stays false.
std::shared_ptr<const MissionMaster> MissionLogic::getCurrentMission(MissionCategory category) {
    auto record = getMissionData(category);
    return record ? getMissionMaster(category, record->rank + 1) : nullptr;
}

// Creates the record on first request, so even a plain query can add one to the player's data. The
// pointer is shared with that list: changing the record changes what is stored there. Null means
// there is no database manager.
std::shared_ptr<PlayerMissionData> MissionLogic::getMissionData(MissionCategory category) {
    DatabaseManager* db = DatabaseManager::i();
    if (!db) {
        engine::log::warning("no record holder for mission records");
        return nullptr;
    }
    for (const auto& d : db->playerMissionDataList)
        if (d && d->category == category) return d;
    auto d = std::make_shared<PlayerMissionData>();
    d->category = category;
    d->rank = 0;
    d->progress = initialProgress(*db, category);
    // The starting 1 already counts today, so today's date goes with it and refresh does not count
    // the same day again.
    if (category == MissionCategory::RETENSION) d->lastDate = Quillon::DateUtil::getNow();
    db->playerMissionDataList.push_back(d);
    return d;
}

void MissionLogic::addProgress(MissionCategory category, int count) {
    auto record = getMissionData(category);
    if (!record || count <= 0) return;
    // Added in 64 bits and then capped, so a count at the 32-bit maximum stays there instead of
    // wrapping to a negative number.
    record->progress = static_cast<int32_t>(
        std::min<int64_t>(int64_t{record->progress} + count, std::numeric_limits<int32_t>::max()));
}

void MissionLogic::refresh() {
    DatabaseManager* db = DatabaseManager::i();
    if (!db) return;
    // The level is copied, not added, and the larger value is kept, so this count does not fall if
    // the level does.
    if (auto lv = getMissionData(MissionCategory::LV); lv && db->playerData)
        lv->progress = std::max(lv->progress, db->playerData->level);
    // A new calendar day counts once; a clock set back counts nothing and moves nothing back.
    if (auto days = getMissionData(MissionCategory::RETENSION)) {
        const engine::DateTime now = Quillon::DateUtil::getNow();
        // Zero ticks mean no date has been recorded; today is taken as the starting point without
        // adding a day.
        if (days->lastDate.ticks == 0) {
            days->lastDate = now;
        } else if (Quillon::DateUtil::getDay(now) > Quillon::DateUtil::getDay(days->lastDate)) {
            // A gap of several days still adds one: returning on day 14 after day 10 takes a count
            // of 3 to 4.
            addProgress(MissionCategory::RETENSION);
            days->lastDate = now;
        }
    }
}

bool MissionLogic::isReached(MissionCategory category) {
    auto record = getMissionData(category);
    auto mission = getCurrentMission(category);
    return record && mission && static_cast<double>(record->progress) >= mission->target_value_base;
}

bool MissionLogic::hasClaimable() {
    for (MissionCategory c : MissionCanvas::CATEGORIES)
        if (isReached(c)) return true;
    return QuestLogic::hasClaimable();
}

// For a gold mission reward_value is a number of minutes, which RewardLogic turns into gold. Other
// reward types give 0.
double MissionLogic::rewardGold(const MissionMaster& mission) {
    if (mission.reward_type != MissionRewardType::GOLD) return 0;
    return RewardLogic::goldForMinutes(mission.reward_value);
}

// Pays one rank per call. With a count of 120 and targets of 50 and 100, two calls in a row
// succeed.
bool MissionLogic::claim(MissionCategory category) {
    // Passing this test also means that the record and the mission exist, so both are used below
    // without a null check.
    if (!isReached(category)) return false;
    auto record = getMissionData(category);
    auto mission = getCurrentMission(category);
    if (mission->reward_type == MissionRewardType::BASKET) {
        // Rounded to the nearest whole basket and at least one: 2.5 gives 3, 0.4 gives 1.
        const int count = std::max(1, static_cast<int>(std::lround(mission->reward_value)));
        // Leaving before the rank changes keeps the mission claimable when the baskets could not
        // be granted.
        if (!UIModule::RewardGranter::grantBaskets(count)) return false;
    } else {
        UIModule::RewardGranter::grantGold(rewardGold(*mission));
    }
    // Raised only after the reward is granted and before the save, so the save includes the new
    // rank.
    record->rank += 1;
    engine::log::info("mission {} rank {} claimed", static_cast<int>(category), record->rank);
    if (DatabaseManager* db = DatabaseManager::i()) db->save();
    return true;
}

}  // namespace Tumblepaw
