#pragma once
#include <memory>

#include "core/MissionCategory.hpp"
#include "core/PlayerMissionData.hpp"
#include "master/MissionMaster.hpp"

namespace Tumblepaw {

// Looks up the mission table and the player's in-memory mission records.
class MissionLogic {
public:
    // The first master row of the category, or null.
    static std::shared_ptr<const MissionMaster> getMissionMaster(MissionCategory category);
    // The player's record of the category, created at rank 0 on first look-up. Null only when
    // there is no record holder.
    static std::shared_ptr<PlayerMissionData> getMissionData(MissionCategory category);
};

}  // namespace Tumblepaw
