#pragma once
#include <cstdint>

namespace Tumblepaw {

// The map: how far the board has grown and the unspent tile-opening points.
struct MapData {
    int32_t level = 0;
    int32_t point = 0;
};

}  // namespace Tumblepaw
