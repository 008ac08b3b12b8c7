#pragma once
#include <cstdint>

#include "core/BoxItemAbst.hpp"

namespace Tumblepaw {

// An animal on a tile.
struct AnimalData : BoxItemAbst {
    int32_t level = 0;
    // The building tile the animal plays at; 0 for none.
    int32_t attackBoxMasterId = 0;
};

}  // namespace Tumblepaw
