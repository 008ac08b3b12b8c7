#pragma once
#include <cstdint>

namespace Tumblepaw {

// Game-wide constants.
struct GameDefine {
    // Seconds of game time between two plays of an animal; also the factor of the combo bonus.
    static constexpr float ATTACK_TIME = 3.0f;
    // Seconds before the shop offers the same level again for a reward video.
    static constexpr int32_t SHOP_GET_BU_MOVIE_SPAN = 3600;
    // Multiplier of a bonus taken with a reward video.
    static constexpr int32_t TREASURE_MOVIE_REWARD_MAG = 3;
};

}  // namespace Tumblepaw
