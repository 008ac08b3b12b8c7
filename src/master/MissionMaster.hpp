#pragma once
#include <string>

#include "core/MissionCategory.hpp"
#include "core/MissionTargetType.hpp"

namespace Tumblepaw {

// One mission.
struct MissionMaster {
    MissionCategory category = MissionCategory::NONE;
    // May hold "[p1]" for the target value.
    std::string mission_name;
    std::string mission_name_key;
    MissionTargetType target_type = MissionTargetType::NONE;
    float target_value_base = 0;
    float target_value_tuto = 0;
};

}  // namespace Tumblepaw
