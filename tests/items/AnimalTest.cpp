/*
 * Checks how an Animal earns gold, moves, swaps places and links itself to a building, and that
 * the records, the tiles and the objects on screen stay in step. A test adds records, has the map
 * create the objects, calls the animal through animalOf(), then compares the record, the tile
 * types and, after some frames, the position. AnimalGesture holds the play timer and the drag
 * state, so tests about timing read or set its fields directly. The building on tile 1 comes first
 * in the record list, and two tests rely on that when they clear the animals.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.hpp"

#include "board/BoardTestFixture.hpp"
#include "items/Animal.hpp"
#include "items/AnimalGesture.hpp"
#include "items/AnimalRenderer.hpp"

using namespace Tumblepaw;
using Tumblepaw::BoxItemModule::Animal;
using Tumblepaw::BoxItemModule::AnimalGesture;

namespace {

// The first map level around building tile 1 at (0, 0):
//   row  1: 7 (-1, 1)  2 (0, 1)  8 (1, 1)
//   row  0: 6 (-1, 0)  1 (0, 0)  3 (1, 0)
//   row -1: 9 (-1,-1)  5 (0,-1)  4 (1,-1)
// plus tile 10 at (0, 2), two steps above the building.
class AnimalTest : public BoardTestFixture {
protected:
    void SetUp() override {
        BoardTestFixture::SetUp();
        firstMapLevel();
        tile(10);
        buildingRecord(1);
    }
    Animal* animalOf(const std::shared_ptr<AnimalData>& a) { return itemObject(a)->getComponent<Animal>(); }
    // Past the game clock's opening one-second frame, with the timers and the purse at zero.
    void settle() {
        // The long first frame may already move timers and earn gold, so the resets come after it.
        // The building has no gesture and is skipped.
        h.step();
        for (const auto& ref : map->getBoxItemList())
            if (auto* g = ref->getComponent<AnimalGesture>()) g->resetTimer();
        db->playerData->gold = 0;
    }
};

TEST_F(AnimalTest, PlaysEveryThreeSecondsOfGameTimeForItsLevel) {
    struct Case {
        int level;
        bool doubleMode;
        double perPlay;
    };
    // A play comes after 3 s of game time, or 12 frames of 0.25 s. Level 1 earns 3 per play and
    // level 4 earns 33, which double mode makes 66.
    for (const Case& c : {Case{1, false, 3.0}, Case{4, false, 33.0}, Case{4, true, 66.0}}) {
        // The first record is the building and stays; the animals of the case before are dropped.
        db->boxItemDataList.erase(db->boxItemDataList.begin() + 1, db->boxItemDataList.end());
        db->userOptionData->lastDoubleDate =
            c.doubleMode ? engine::Clock::now() : engine::Clock::now().addSeconds(-86400.0);
        auto a = animalRecord(10, c.level);
        map->createAnimal(a);
        settle();

        h.step(11, 0.25f);
        EXPECT_EQ(db->playerData->gold, 0) << "level " << c.level << ": 2.75 s is not a play yet";
        h.step(1, 0.25f);
        EXPECT_NEAR(db->playerData->gold, c.perPlay, 1e-4) << "level " << c.level;
        h.step(12, 0.25f);
        EXPECT_NEAR(db->playerData->gold, 2 * c.perPlay, 1e-4) << "level " << c.level;
        // The object has to go too, or it would keep playing and add its gold to the next case.
        itemObject(a)->getComponent<Animal>()->destroy();
        h.step();
    }
}

TEST_F(AnimalTest, HeldAnimalDoesNotPlay) {
    auto a = animalRecord(10, 1);
    map->init();
    settle();
    auto* g = itemObject(a)->getComponent<AnimalGesture>();
    // Held: the pointer stays down for the whole drag.
    g->isMoving = true;
    engine::Input::injectMouseDown(10, 10);
    h.step(20, 0.25f);
    // 20 frames are 5 s, more than a whole play interval. The time goes to _dragTime instead, so
    // letting go doesn't bring a play that built up during the drag.
    EXPECT_EQ(db->playerData->gold, 0);
    EXPECT_EQ(g->_time, 0);
    EXPECT_FLOAT_EQ(g->_dragTime, 5.0f);
    engine::Input::injectMouseUp(10, 10);
    h.step(2);
    EXPECT_FALSE(g->isMoving);
    EXPECT_EQ(g->_dragTime, 0);
}

TEST_F(AnimalTest, MoveFreesTheOldTileAndDropsAFarBuilding) {
    auto a = animalRecord(2, 1, 1);  // next to the building
    map->init();
    settle();
    auto* g = itemObject(a)->getComponent<AnimalGesture>();
    // A value other than zero makes the reset by the move visible.
    g->_time = 2;

    animalOf(a)->move(boxData(10));

    EXPECT_EQ(a->boxMasterId, 10);
    EXPECT_EQ(boxData(2)->boxType, BoxType::BLANK);
    EXPECT_EQ(boxData(10)->boxType, BoxType::ANIMAL);
    EXPECT_EQ(a->attackBoxMasterId, 0) << "(0, 2) is no neighbour of (0, 0)";
    EXPECT_EQ(g->_time, 0);
    // The records change at once but the object takes some frames to arrive, so its position is
    // checked after them.
    h.step(30);
    EXPECT_EQ(itemObject(a)->position(), boxObject(10)->position());

    // A move that stays beside the building keeps the link.
    auto b = animalRecord(3, 1, 1);
    map->createAnimal(b);
    // Tile 4 at (1, -1) is a neighbour of (0, 0), so the link to building 1 holds.
    animalOf(b)->move(boxData(4));
    EXPECT_EQ(b->attackBoxMasterId, 1);
}

TEST_F(AnimalTest, SetBuildingFindsAPlaceBesideIt) {
    struct Case {
        const char* what;
        int from;
        std::vector<int> taken;  // tiles holding other animals
        bool placed;
        int endsOn;
        int link;
    };
    // A building has six neighbours, tiles 2 to 7. Tiles 8 at (1, 1) and 9 at (-1, -1) touch it
    // only at a corner and don't count: in the last case both are free and the placement still
    // fails.
    const Case cases[] = {
        {"already a neighbour: stays", 3, {}, true, 3, 1},
        {"far: the first free neighbour in offset order", 10, {}, true, 2, 1},
        {"far: (0,1) taken, then (1,0)", 10, {2}, true, 3, 1},
        {"far: every neighbour taken", 10, {2, 3, 4, 5, 6, 7}, false, 10, 0},
    };
    for (const Case& c : cases) {
        // This is a copy of the list, so destroying animals can't disturb the loop.
        auto items = map->getBoxItemList();
        for (const auto& ref : items)
            if (auto* animal = ref->getComponent<Animal>()) animal->destroy();
        // The building record at the front is kept, and its tile is left alone below.
        db->boxItemDataList.resize(1);
        for (const auto& b : db->boxDataList)
            if (b->boxMasterId != 1) b->boxType = BoxType::BLANK;
        // The first case has no objects yet and needs init(). Later the building is still in the
        // list, and new animals are added one at a time.
        if (map->getBoxItemList().empty()) map->init();
        h.step();

        for (int id : c.taken) map->createAnimal(animalRecord(id, 9));
        auto a = animalRecord(c.from, 1);
        map->createAnimal(a);
        db->playerData->gold = 0;

        bool placed = animalOf(a)->setBuilding(boxData(1));

        EXPECT_EQ(placed, c.placed) << c.what;
        EXPECT_EQ(a->boxMasterId, c.endsOn) << c.what;
        EXPECT_EQ(a->attackBoxMasterId, c.link) << c.what;
        // A successful placement plays right away, for the 3 gold of a level 1 animal, without
        // waiting for the timer. A failed one pays nothing.
        EXPECT_EQ(db->playerData->gold, c.placed ? 3.0 : 0.0) << c.what << ": one play at once";
        expectInvariants();
    }
}

TEST_F(AnimalTest, FailedPlacementKeepsTheOldLink) {
    for (int id : {2, 3, 4, 5, 6, 7}) animalRecord(id, 9);
    // The link names a tile other than the one asked for, so clearing it or setting it to 1 would
    // both be noticed.
    auto a = animalRecord(10, 1, 17);  // linked to some other building tile
    map->init();
    EXPECT_FALSE(animalOf(a)->setBuilding(boxData(1)));
    EXPECT_EQ(a->attackBoxMasterId, 17);
    EXPECT_EQ(a->boxMasterId, 10);
}

TEST_F(AnimalTest, SwapsWithABasketOrAnotherAnimal) {
    auto a = animalRecord(2, 1, 1);
    auto basket = std::make_shared<BasketData>();
    basket->boxMasterId = 10;
    db->boxItemDataList.push_back(basket);
    boxData(10)->boxType = BoxType::BASKET;
    auto b = animalRecord(3, 2, 1);
    map->init();

    // The swap has to change both records and both tile types. If one were left out, a tile would
    // say basket while its record held an animal.
    animalOf(a)->changeMove(boxData(10));
    EXPECT_EQ(a->boxMasterId, 10);
    EXPECT_EQ(basket->boxMasterId, 2);
    EXPECT_EQ(boxData(10)->boxType, BoxType::ANIMAL);
    EXPECT_EQ(boxData(2)->boxType, BoxType::BASKET);
    EXPECT_EQ(a->attackBoxMasterId, 0) << "moved away from its building";
    expectInvariants();

    // Two animals swap, and both links are checked again: b lands on (0, 2), far from (0, 0).
    auto* gb = itemObject(b)->getComponent<AnimalGesture>();
    gb->_time = 2;
    // The first swap left a on tile 10, so this one sends b there. Its timer was set to 2 to show
    // that the animal being pushed aside is reset as well, not just the one that was moved.
    animalOf(a)->changeMove(boxData(3));
    EXPECT_EQ(a->boxMasterId, 3);
    EXPECT_EQ(b->boxMasterId, 10);
    EXPECT_EQ(b->attackBoxMasterId, 0);
    EXPECT_EQ(gb->_time, 0);
    h.step(30);
    EXPECT_EQ(itemObject(b)->position(), boxObject(10)->position());
    EXPECT_EQ(itemObject(a)->position(), boxObject(3)->position());
    expectInvariants();
}

TEST_F(AnimalTest, DestroyLeavesTheRecord) {
    auto a = animalRecord(2, 1);
    map->init();
    engine::SceneNode* n = itemObject(a);
    // n can't be used once the object is gone, so the Ref is what tells that it was destroyed.
    engine::Ref<engine::SceneNode> ref(n);
    n->getComponent<Animal>()->destroy();
    h.step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(map->getBoxItemList().size(), 1u) << "only the building is left";
    // The records of the building and the animal both remain: destroy() removes the object, and
    // whoever wants the record gone has to remove it separately.
    EXPECT_EQ(db->boxItemDataList.size(), 2u);
}

}  // namespace
