#pragma once
#include <cstdint>

namespace Tumblepaw {

// Survives a game reset: how many runs ended with this animal level reached.
struct PermanentUserAnimalData {
    int32_t level = 0;
    int32_t rebirthCount = 0;
};

}  // namespace Tumblepaw
