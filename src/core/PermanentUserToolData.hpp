#pragma once
#include <cstdint>

namespace Tumblepaw {

// Survives a game reset: the permanent tool bonuses.
struct PermanentUserToolData {
    int32_t spawnLevel = 0;
    int32_t spawnSpeed = 0;
    int32_t gitfRate = 0;
};

}  // namespace Tumblepaw
