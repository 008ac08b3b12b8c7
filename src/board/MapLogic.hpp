#pragma once
#include <memory>
#include <vector>

#include "core/BoxData.hpp"
#include "platform/math/Vec.hpp"
#include "platform/scene/Object.hpp"
#include "platform/scene/SceneNode.hpp"

namespace Tumblepaw {

// Geometry of the hexagonal board, and the tile lookups every board operation shares.
class MapLogic {
public:
    struct Direction {
        int x = 0;
        int y = 0;
        bool operator==(const Direction&) const = default;
    };

    // The scene position of a grid cell.
    static engine::Vec3 toWorldPosition(int x, int y);
    // The six neighbour offsets; callers rely on this order.
    static std::vector<Direction> getDirections();
    // The nearest tile object whose squared distance from the point is below 0.3, or null.
    // Of two tiles at the same distance the earlier one in the list wins.
    static engine::SceneNode* getNearBoxObject(engine::Vec3 position,
                                               const std::vector<engine::Ref<engine::SceneNode>>& boxList);

    // The first tile record of the record set with that id, or with those coordinates; null
    // when there is none.
    static std::shared_ptr<BoxData> getBoxData(int boxMasterId);
    static std::shared_ptr<BoxData> getBoxData(int x, int y);
    // Where a tile and whatever stands on it are drawn: its master row's position, or the grid
    // position when the row is missing.
    static engine::Vec3 getWorldPosition(const BoxData& boxData);
    // Whether b is one of the six neighbours of a.
    static bool isNeighbor(const BoxData& a, const BoxData& b);
};

}  // namespace Tumblepaw
