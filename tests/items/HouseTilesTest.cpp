#include <gtest/gtest.h>

#include <set>

#include "board/BoxRenderer.hpp"
#include "items/MergeFixture.hpp"
#include "items/TapMoveSelection.hpp"

using namespace Tumblepaw;

namespace {

// The tiles whose ground is marked beside a house.
std::set<int> litTiles(const MapManager& map) {
    std::set<int> out;
    for (const auto& ref : const_cast<MapManager&>(map).getBoxObjectList())
        if (auto* r = ref ? ref->getComponent<BoxModule::BoxRenderer>() : nullptr; r && r->lit())
            out.insert(MapManager::getBoxData(ref.get())->boxMasterId);
    return out;
}

class HouseTilesTest : public MergeFixture {};

}  // namespace

// The house stands at (0, 0). Its neighbours are the six offsets (0, ±1), (±1, 0), (1, -1) and
// (-1, 1): tiles 2, 3, 6 and 5 straight round it, and of the diagonals only 4 (1, -1) and
// 7 (-1, 1). Tiles 8 (1, 1) and 9 (-1, -1) are not beside it, and neither is a closed tile.
TEST_F(HouseTilesTest, WhileADogIsDraggedTheTilesBesideTheHouseAreLit) {
    Board b;
    b.animals = {{8, 1}, {9, 2}};
    b.closed = {10};
    boot(b);
    h->step();
    EXPECT_TRUE(litTiles(*map).empty()) << "nothing is held";

    press(worldOf(8));
    engine::Vec3 five = worldOf(5);
    moveTo(worldOf(8), {five.x, five.y - 0.1f, 0}, 0.3f);  // the dog hangs above the finger
    EXPECT_EQ(litTiles(*map), (std::set<int>{2, 3, 4, 5, 6, 7}));
    release();
    EXPECT_TRUE(litTiles(*map).empty()) << "let go, the marks go";

    // A dog picked up to be sent by a tap (tap to move, a pad's cursor) shows them the same.
    BoxItemModule::TapMoveSelection::select(*objectOn(5)->getComponent<BoxItemModule::AnimalGesture>());
    h->step();
    EXPECT_EQ(litTiles(*map), (std::set<int>{2, 3, 4, 5, 6, 7}));
    BoxItemModule::TapMoveSelection::clear();
    h->step();
    EXPECT_TRUE(litTiles(*map).empty());

    // Dropped on one that is lit, and then onto the house, the dog plays with it: the rule shown
    // is the rule played.
    drag(worldOf(5), worldOf(1));
    auto dog = animalOn(5);
    ASSERT_TRUE(dog);
    EXPECT_EQ(dog->attackBoxMasterId, 1);
}
