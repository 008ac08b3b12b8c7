#pragma once
#include <cstdint>

namespace Tumblepaw {

// What the drop timer places; shares its values from 2 on with BasketType.
enum class DropType : int32_t {
    ANIMAL = 0,
    BASKET = 1,
    TREASURE = 2,
    DARTS = 3,
    HOLD = 4,
    QUICK_MERGE = 5,
    NO_ADS = 6,
    SPANW_LEVEL = 7,
    SPAWN_SPEED = 8,
    GIFT_RATE = 9,
    DOUBLE_MODE = 10
};

}  // namespace Tumblepaw
