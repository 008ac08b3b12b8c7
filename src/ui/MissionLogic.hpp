#pragma once
#include <memory>

#include "core/MissionCategory.hpp"
#include "core/PlayerMissionData.hpp"
#include "master/MissionMaster.hpp"

namespace Tumblepaw {

// The missions: the table's ranks, the player's progress toward them, and their claims.
class MissionLogic {
public:
    // The first master row of the category, or null.
    static std::shared_ptr<const MissionMaster> getMissionMaster(MissionCategory category);
    // The category's row of that rank (1 is the first mission), or null.
    static std::shared_ptr<const MissionMaster> getMissionMaster(MissionCategory category, int rank);
    // The mission the player works on now: the rank after the claimed ones; null once every
    // rank of the category is claimed.
    static std::shared_ptr<const MissionMaster> getCurrentMission(MissionCategory category);
    // The player's record of the category, created on first look-up from what the other records
    // already show (level, purchases, merges; today as the first day played). Null only when
    // there is no record holder.
    static std::shared_ptr<PlayerMissionData> getMissionData(MissionCategory category);

    // Counts `count` more taps, purchases or merges.
    static void addProgress(MissionCategory category, int count = 1);
    // The player's level and the days played, brought up to date.
    static void refresh();
    // The target of the current mission is reached.
    static bool isReached(MissionCategory category);
    // Some listed category has a reward waiting.
    static bool hasClaimable();
    // The gold a gold reward pays now; 0 for a basket reward.
    static double rewardGold(const MissionMaster& mission);

    // Pays the current mission once and moves on to the next rank, saving at once. False when
    // the target isn't reached, or when a basket reward finds too few free tiles (then nothing
    // is paid and the mission stays to claim later).
    static bool claim(MissionCategory category);
};

}  // namespace Tumblepaw
