#pragma once
#include <cstdint>

#include "core/MissionCategory.hpp"
#include "platform/time/Clock.hpp"

namespace Tumblepaw {

// One mission category: the ranks claimed and the count that reaches their targets.
struct PlayerMissionData {
    MissionCategory category = MissionCategory::NONE;
    // Ranks claimed; the next target is the table's row for rank + 1.
    int32_t rank = 0;
    // Taps, level, purchases, merges or days played so far, over all ranks.
    int32_t progress = 0;
    // The last day that counted for the days played.
    engine::DateTime lastDate{0, engine::DateTime::Kind::Unspecified};
};

}  // namespace Tumblepaw
