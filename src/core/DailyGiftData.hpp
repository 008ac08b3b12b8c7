#pragma once
#include <cstdint>

#include "platform/time/Clock.hpp"

namespace Tumblepaw {

// The daily gift's streak: the last day of the seven claimed, and when.
struct DailyGiftData {
    // 1 to 7; 0 before the first claim.
    int32_t day = 0;
    engine::DateTime lastClaimDate{0, engine::DateTime::Kind::Unspecified};
};

}  // namespace Tumblepaw
