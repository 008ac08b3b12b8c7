/*
 * Turns grid cells into scene positions and finds tiles by nearness, id or coordinates. The record
 * lookups walk the record set from the front on each call and keep no state here, so they see
 * changes at once. They give null without a record set, which callers must expect.
 */
#include "board/MapLogic.hpp"

#include "core/DatabaseManager.hpp"
#include "master/MasterLogic.hpp"

namespace Tumblepaw {

// Cell (2, -1) lands at (1.64, -0.65).
engine::Vec3 MapLogic::toWorldPosition(int x, int y) {
    return {static_cast<float>(x) * 0.82f, static_cast<float>(y) * 0.65f, 0};
}

std::vector<MapLogic::Direction> MapLogic::getDirections() {
    // Clockwise from straight up. The offsets (1, 1) and (-1, -1) are absent: those cells don't
    // touch on this board.
    return {{0, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}};
}

engine::SceneNode* MapLogic::getNearBoxObject(engine::Vec3 position,
                                              const std::vector<engine::Ref<engine::SceneNode>>& boxList) {
    engine::SceneNode* best = nullptr;
    float bestQ = 0;
    for (const auto& ref : boxList) {
        engine::SceneNode* box = ref.get();
        if (!box) continue;
        engine::Vec3 p = box->position();
        float dx = p.x - position.x;
        float dy = p.y - position.y;
        float q = dx * dx + dy * dy;
        // The limit applies to the squared distance, so the reach is about 0.55 units; z plays no
        // part.
        if (q < 0.3f && (!best || q < bestQ)) {
            best = box;
            bestQ = q;
        }
    }
    return best;
}

std::shared_ptr<BoxData> MapLogic::getBoxData(int boxMasterId) {
    DatabaseManager* db = DatabaseManager::i();
    if (!db) return nullptr;
    for (const auto& b : db->boxDataList)
        if (b && b->boxMasterId == boxMasterId) return b;
    return nullptr;
}

std::shared_ptr<BoxData> MapLogic::getBoxData(int x, int y) {
    DatabaseManager* db = DatabaseManager::i();
    if (!db) return nullptr;
    for (const auto& b : db->boxDataList)
        if (b && b->x == x && b->y == y) return b;
    return nullptr;
}

engine::Vec3 MapLogic::getWorldPosition(const BoxData& boxData) {
    if (auto master = MasterLogic::getBoxMasterFromBoxData(boxData))
        return engine::Vec3(master->worldPosition);
    return toWorldPosition(boxData.x, boxData.y);
}

// Works the same both ways, since each offset has its opposite in the list; a tile is not its own
// neighbour.
bool MapLogic::isNeighbor(const BoxData& a, const BoxData& b) {
    for (const Direction& d : getDirections())
        if (a.x + d.x == b.x && a.y + d.y == b.y) return true;
    return false;
}

}  // namespace Tumblepaw
