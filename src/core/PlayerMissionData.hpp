#pragma once
#include <cstdint>

#include "core/MissionCategory.hpp"

namespace Tumblepaw {

// The rank reached in one mission category. Lives in memory only.
struct PlayerMissionData {
    MissionCategory category = MissionCategory::NONE;
    int32_t rank = 0;
};

}  // namespace Tumblepaw
