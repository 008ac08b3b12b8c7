#pragma once
#include <cstdint>

namespace Tumblepaw {

// What a mission counts.
enum class MissionTargetType : int32_t { NONE = 0, TAP = 1, LV = 2, SHOP = 3, MERGE = 4, RETENSION = 5 };

}  // namespace Tumblepaw
