/*
 * Tests what the board reports about itself (free tiles, possible moves, animals of a level) and
 * the two operations that rearrange it, sorting and scattering. Tests write records by hand, call
 * init where scene objects are needed, and then ask the board manager. Rearranging changes the
 * tile id on item records and the type on tile records, so the tests check both, and
 * expectInvariants ties them to the scene objects.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/BoardTestFixture.hpp"
#include "items/Animal.hpp"
#include "master/MasterLogic.hpp"

using namespace Tumblepaw;

namespace {

// The first map level: building tile 1 at (0, 0) and eight tiles around it.
//   row  1: 7 (-1, 1)  2 (0, 1)  8 (1, 1)
//   row  0: 6 (-1, 0)  1 (0, 0)  3 (1, 0)
//   row -1: 9 (-1,-1)  5 (0,-1)  4 (1,-1)
class BoardQueryTest : public BoardTestFixture {
protected:
    // The animal levels standing on the given tiles, read from the records.
    std::vector<int> levelsOn(const std::vector<int>& tiles) const {
        // The result follows the order of the ids passed in, so it reads as a layout. A tile
        // without an animal gives 0, because the cast skips baskets and buildings.
        std::vector<int> out;
        for (int id : tiles) {
            int level = 0;
            for (const auto& item : db->boxItemDataList)
                if (auto* a = dynamic_cast<AnimalData*>(item.get()); a && a->boxMasterId == id)
                    level = a->level;
            out.push_back(level);
        }
        return out;
    }
};

TEST_F(BoardQueryTest, OneFreeTile) {
    tile(2, BoxType::ANIMAL);
    tile(3);
    tile(4, BoxType::CLOSED);
    animalRecord(2, 1);
    map->init();
    EXPECT_FALSE(map->isFull());
    auto blank = map->getBlankList();
    ASSERT_EQ(blank.size(), 1u);
    EXPECT_EQ(blank[0].get(), boxObject(3));

    // Only the record changes here, after init and without a basket item. Both queries must
    // therefore read the tile types as they are now, not a list kept from init.
    boxData(3)->boxType = BoxType::BASKET;
    EXPECT_TRUE(map->isFull());
    EXPECT_TRUE(map->getBlankList().empty());
}

TEST_F(BoardQueryTest, MovableWhileAnyTileIsNotAnAnimalOrTwoLevelsMatch) {
    struct Case {
        const char* what;
        std::vector<int> levels;  // on tiles 2, 3, 4
        BoxType extraTile;        // a fourth tile, or ANIMAL for none
        bool movable;
    };
    // The three rows with an extra tile keep the levels different, so that tile alone must make
    // the board movable. In the second row the two level 1 animals do it.
    const Case cases[] = {
        {"all different", {1, 2, 3}, BoxType::ANIMAL, false},
        {"two alike", {1, 2, 1}, BoxType::ANIMAL, true},
        {"a building tile", {1, 2, 3}, BoxType::BUILDING, true},
        {"a closed tile", {1, 2, 3}, BoxType::CLOSED, true},
        {"a basket tile", {1, 2, 3}, BoxType::BASKET, true},
    };
    for (const Case& c : cases) {
        // Each case starts from empty records, and init is not called, so isMovable has to answer
        // from the records alone.
        db->boxDataList.clear();
        db->boxItemDataList.clear();
        // The inner call adds the tile first, which lets animalRecord find it and mark it as
        // ANIMAL. For i = 2 that is tile 4.
        for (int i = 0; i < 3; ++i) animalRecord(tile(2 + i)->boxMasterId, c.levels[i]);
        if (c.extraTile != BoxType::ANIMAL) tile(5, c.extraTile);
        EXPECT_EQ(map->isMovable(), c.movable) << c.what;
    }
}

TEST_F(BoardQueryTest, AnimalsOfALevelInBoardOrder) {
    firstMapLevel();
    // Records are added for tiles 6, 3 and 2, so the expected order, 6 before 2, is that of the
    // records and not of ids or rows.
    auto a = animalRecord(6, 2);
    animalRecord(3, 1);
    auto b = animalRecord(2, 2);
    map->init();
    auto twos = map->getAnimalObjectFromLevel(2);
    ASSERT_EQ(twos.size(), 2u);
    EXPECT_EQ(twos[0].get(), itemObject(a));
    EXPECT_EQ(twos[1].get(), itemObject(b));
    EXPECT_TRUE(map->getAnimalObjectFromLevel(9).empty());
}

TEST_F(BoardQueryTest, SortPutsHighestFirstInReadingOrder) {
    firstMapLevel();
    // Levels 3, 5, 3 in record order, scattered low on the board.
    auto first3 = animalRecord(9, 3);
    animalRecord(4, 5);
    auto second3 = animalRecord(5, 3);
    map->init();

    // Level 5 goes to tile 7, the first in reading order, and the two level 3 animals follow on
    // tiles 2 and 8.
    map->sortList();

    // Reading order of the open tiles: 7, 2, 8, then 6, 1 (the building), 3, ...
    EXPECT_EQ(levelsOn({7, 2, 8}), (std::vector<int>{5, 3, 3}));
    EXPECT_EQ(first3->boxMasterId, 2) << "equal levels keep their record order";
    EXPECT_EQ(second3->boxMasterId, 8);
    // Tiles left behind must turn blank again, or the board would count them as occupied.
    for (int id : {9, 4, 5}) EXPECT_EQ(boxData(id)->boxType, BoxType::BLANK) << id;
    for (int id : {7, 2, 8}) EXPECT_EQ(boxData(id)->boxType, BoxType::ANIMAL) << id;
    expectInvariants();

    // Sorting a sorted board changes no record.
    std::vector<int> ids;
    // Tile ids are compared in record order, so two equal animals trading places would also show
    // up as a change.
    for (const auto& item : db->boxItemDataList) ids.push_back(item->boxMasterId);
    map->sortList();
    std::vector<int> again;
    for (const auto& item : db->boxItemDataList) again.push_back(item->boxMasterId);
    EXPECT_EQ(again, ids);
}

TEST_F(BoardQueryTest, SortSwapsWhateverStandsInTheWay) {
    firstMapLevel();
    // The basket's record and its tile type are set together by hand, since they must agree before
    // init.
    auto basket = std::make_shared<BasketData>();
    basket->boxMasterId = 7;  // the top-left tile
    db->boxItemDataList.push_back(basket);
    boxData(7)->boxType = BoxType::BASKET;
    auto animal = animalRecord(4, 2);
    map->init();

    map->sortList();

    EXPECT_EQ(animal->boxMasterId, 7);
    EXPECT_EQ(basket->boxMasterId, 4) << "the basket goes where the animal came from";
    EXPECT_EQ(boxData(4)->boxType, BoxType::BASKET);
    EXPECT_EQ(boxData(7)->boxType, BoxType::ANIMAL);
    // Records change at once while objects need frames to reach their tiles, so positions are
    // compared only after stepping.
    h.step(30);
    EXPECT_EQ(itemObject(basket)->position(), boxObject(4)->position());
    EXPECT_EQ(itemObject(animal)->position(), boxObject(7)->position());
    expectInvariants();
}

TEST_F(BoardQueryTest, ScatterKeepsTheBoardConsistent) {
    firstMapLevel();
    tile(10, BoxType::CLOSED);
    buildingRecord(1);
    for (int id : {2, 3, 4, 5}) animalRecord(id, id);
    map->init();
    // Each round starts from the layout the last one left, so an inconsistency that builds up over
    // several scatters can surface.
    for (int round = 0; round < 5; ++round) {
        map->randomList();
        expectInvariants();
        EXPECT_EQ(boxData(10)->boxType, BoxType::CLOSED) << "closed tiles take no animal";
    }
}

TEST_F(BoardQueryTest, SortAndScatterNeverMoveTheBuilding) {
    firstMapLevel();
    boxData(1)->boxType = BoxType::BUILDING;
    auto building = buildingRecord(1);
    // Enough dogs that a sort in reading order reaches the building's tile (the fifth), each
    // linked to the building.
    std::vector<std::shared_ptr<AnimalData>> linked;
    // Levels equal tile ids and are all different, so the sort has just one valid result.
    for (int id : {2, 3, 4, 5, 6, 7}) linked.push_back(animalRecord(id, id, 1));
    map->init();
    auto buildingStays = [&](const char* after) {
        // Names the step that ran in any failure below, as the same checks serve sort and scatter.
        SCOPED_TRACE(after);
        EXPECT_EQ(building->boxMasterId, 1);
        EXPECT_EQ(boxData(1)->boxType, BoxType::BUILDING);
        for (const auto& a : linked) {
            EXPECT_NE(a->boxMasterId, 1);
            // A dog moved away from the building drops its link; none points at another tile.
            EXPECT_TRUE(a->attackBoxMasterId == 0 || a->attackBoxMasterId == building->boxMasterId);
        }
        expectInvariants();
    };

    map->sortList();
    buildingStays("sort");
    // Reading order is 7, 2, 8, 6, 1, 3, 9. With tile 1 skipped, levels 7 down to 2 fill the other
    // six.
    EXPECT_EQ(levelsOn({7, 2, 8, 6, 3, 9}), (std::vector<int>{7, 6, 5, 4, 3, 2})) << "around the building";
    for (int round = 0; round < 5; ++round) {
        map->randomList();
        buildingStays("scatter");
    }
    h.step(30);
    EXPECT_EQ(itemObject(building)->position(), boxObject(1)->position());
}

}  // namespace
