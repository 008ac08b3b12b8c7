#pragma once
#include <string>

#include "core/MissionCategory.hpp"
#include "core/MissionTargetType.hpp"
#include "master/MissionRewardType.hpp"

namespace Tumblepaw {

// One mission.
struct MissionMaster {
    MissionCategory category = MissionCategory::NONE;
    // May hold "[p1]" for the target value.
    std::string mission_name;
    std::string mission_name_key;
    MissionTargetType target_type = MissionTargetType::NONE;
    // The count that completes this rank, over all ranks so far.
    float target_value_base = 0;
    float target_value_tuto = 0;
    // 1 for a category's first mission; the next row of the category follows a claim.
    int rank = 1;
    // What a claim pays: minutes of income, or gift baskets.
    MissionRewardType reward_type = MissionRewardType::GOLD;
    float reward_value = 0;
};

}  // namespace Tumblepaw
