#pragma once
#include <cstdint>

namespace Tumblepaw {

// A mission category.
enum class MissionCategory : int32_t { NONE = 0, TAP = 1, LV = 2, SHOP = 3, MERGE = 4, RETENSION = 5 };

}  // namespace Tumblepaw
