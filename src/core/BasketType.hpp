#pragma once
#include <cstdint>

namespace Tumblepaw {

// The kind of a basket on the board; SHOPBAG never comes from a drop.
enum class BasketType : int32_t {
    ANIMAL = 0,
    SHOPBAG = 1,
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
