#pragma once
#include <cstdint>
#include <vector>

namespace Tumblepaw {

// What the master tables allow the saved records to hold, in plain numbers, so that the records
// can be checked without the tables themselves.
struct RecordLimits {
    struct Tile {
        int32_t boxMasterId = 0;
        int32_t x = 0;
        int32_t y = 0;
        // The building's tile: it holds the building and nothing else.
        bool building = false;
        // The map level that lays the tile out; 0 when not known.
        int32_t mapLevel = 0;
    };
    std::vector<Tile> tiles;   // every tile of the island, in table order
    int32_t animalLevels = 0;  // animal levels run from 1 to this
    int32_t buildingLevels = 0;
    int32_t mapLevels = 0;
    // The highest rank of each mission category (by its number); empty without a mission table.
    std::vector<int32_t> missionRanks;
    // The device's clock when the limits were taken: a saved date later than this lies in the
    // future. 0 checks no date against the clock.
    int64_t nowTicks = 0;

    // Without the tables there is nothing to check against.
    bool usable() const { return !tiles.empty() && animalLevels > 0 && buildingLevels > 0 && mapLevels > 0; }
    const Tile* tile(int32_t boxMasterId) const {
        for (const Tile& t : tiles)
            if (t.boxMasterId == boxMasterId) return &t;
        return nullptr;
    }
};

}  // namespace Tumblepaw
