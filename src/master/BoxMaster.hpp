#pragma once
#include "core/MapType.hpp"
#include "platform/math/Vec.hpp"

namespace Tumblepaw {

// One tile of the island, across all map levels.
struct BoxMaster {
    int boxMasterId = 0;
    // The map level at which the tile joins the board; 1 or less: there from the first start.
    int map_level = 0;
    MapType mapType = MapType::NORMAL;
    int x = 0;
    int y = 0;
    // Scene position of the tile's centre, fixed when the row is loaded.
    engine::Vec2 worldPosition;
};

}  // namespace Tumblepaw
