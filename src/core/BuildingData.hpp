#pragma once
#include <cstdint>

#include "core/BoxItemAbst.hpp"

namespace Tumblepaw {

// A building on a tile. Starts at level 0; whoever creates a building sets level 1.
struct BuildingData : BoxItemAbst {
    int32_t level = 0;
    double exp = 0.0;
    bool canLevelup = false;
};

}  // namespace Tumblepaw
