#pragma once
#include <cstdint>

#include "platform/time/Clock.hpp"

namespace Tumblepaw {

// Start dates of the tools' free windows and the extra levels granted for the running ones.
struct UserOptionData {
    engine::DateTime lastDoubleDate{0, engine::DateTime::Kind::Unspecified};
    engine::DateTime holdButtonFreeDate{0, engine::DateTime::Kind::Unspecified};
    engine::DateTime quickMergeFreeDate{0, engine::DateTime::Kind::Unspecified};
    engine::DateTime noAdsFreeDate{0, engine::DateTime::Kind::Unspecified};
    int32_t spawnLevelFree = 0;
    engine::DateTime spawnLevelFreeDate{0, engine::DateTime::Kind::Unspecified};
    int32_t spawnSpeedFree = 0;
    engine::DateTime spawnSpeedFreeDate{0, engine::DateTime::Kind::Unspecified};
    int32_t giftRateFree = 0;
    engine::DateTime giftRateFreeDate{0, engine::DateTime::Kind::Unspecified};
};

}  // namespace Tumblepaw
