#pragma once
#include <cstdint>

#include "platform/time/Clock.hpp"

namespace Tumblepaw {

// Progress of one animal level in the current run.
struct PlayerAnimalData {
    int32_t level = 0;
    int32_t shopCount = 0;
    int32_t mergeCount = 0;
    engine::DateTime lastShopRewardDate{0, engine::DateTime::Kind::Unspecified};
};

}  // namespace Tumblepaw
