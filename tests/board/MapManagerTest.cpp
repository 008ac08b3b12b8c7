/*
 * Tests how the board manager turns records into scene objects and how new items enter play. The
 * first tests fill records and let init build the board; the later ones start from an open board
 * and call the create functions. In both directions record, tile type and node must agree, and a
 * counter on onChangeBoxItemList shows which actions announce a change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/BoardTestFixture.hpp"
#include "master/MasterLogic.hpp"
#include "platform/physics/BoxCollider2D.hpp"

using namespace Tumblepaw;

namespace {

class MapManagerTest : public BoardTestFixture {
protected:
    int itemListChanges = 0;
    // Counting starts with this call, so a test calls it before the action whose posts it wants to
    // see.
    void listen() {
        auto* listener = h.scene().createRoot("Listener")->addComponent<engine::Component>();
        engine::NotificationCenter::instance().addObserver(
            listener, "onChangeBoxItemList", [this](const engine::Notification&) { ++itemListChanges; });
    }
};

TEST_F(MapManagerTest, NewGameBoardHasEveryFirstLevelTileAndItsBuilding) {
    firstMapLevel();
    buildingRecord(1);
    map->init();

    ASSERT_EQ(map->getBoxObjectList().size(), db->boxDataList.size());
    for (size_t i = 0; i < db->boxDataList.size(); ++i) {
        const BoxData& b = *db->boxDataList[i];
        engine::SceneNode* box = map->getBoxObjectList()[i].get();
        EXPECT_EQ(box->name, "BOX_" + std::to_string(b.x) + "_" + std::to_string(b.y));
        EXPECT_EQ(box->position(), engine::Vec3(MasterLogic::getBoxMasterFromBoxData(b)->worldPosition));
        // Node and record list share an index, and the node holds the same record object, so later
        // changes to the record are visible through the node.
        EXPECT_EQ(MapManager::getBoxData(box), db->boxDataList[i]) << "the very record";
    }
    EXPECT_EQ(itemNames(), std::vector<std::string>{"BUILDING"});
    // firstMapLevel leaves tile 1 blank and buildingRecord does not change that, so init must have
    // set the type.
    EXPECT_EQ(boxData(1)->boxType, BoxType::BUILDING);
    expectInvariants();
}

TEST_F(MapManagerTest, TileNamesAndPlaces) {
    tile(27);                                                                                    // (2, 3)
    // With no table row for id 999, the place has to come from the record's own x and y: 3 * 0.82
    // = 2.46 and -1 * 0.65 = -0.65.
    db->boxDataList.push_back(std::make_shared<BoxData>(BoxData{999, 3, -1, BoxType::CLOSED}));  // no row
    tile(5);                                                                                     // (0, -1)
    map->init();
    struct Case {
        const char* name;
        float x, y;
    };
    const Case cases[] = {{"BOX_2_3", 1.64f, 1.95f}, {"BOX_3_-1", 2.46f, -0.65f}, {"BOX_0_-1", 0, -0.65f}};
    for (size_t i = 0; i < std::size(cases); ++i) {
        engine::SceneNode* box = map->getBoxObjectList()[i].get();
        EXPECT_EQ(box->name, cases[i].name);
        EXPECT_FLOAT_EQ(box->position().x, cases[i].x) << cases[i].name;
        EXPECT_FLOAT_EQ(box->position().y, cases[i].y) << cases[i].name;
    }
}

TEST_F(MapManagerTest, SavedBoardComesBackInRecordOrderWithoutTouchingRecords) {
    listen();
    firstMapLevel();
    // The animal is linked to tile 1 before the building's record exists, so init meets the link
    // first and must keep it.
    auto animal = animalRecord(2, 4, 1);
    auto basket = std::make_shared<BasketData>();
    basket->boxMasterId = 3;
    basket->basketType = BasketType::TREASURE;
    db->boxItemDataList.push_back(basket);
    boxData(3)->boxType = BoxType::BASKET;
    auto building = buildingRecord(1);
    // This copies the pointers, so the comparison after init proves the same records in the same
    // order. Their contents are checked separately.
    auto before = db->boxItemDataList;

    map->init();

    EXPECT_EQ(itemNames(), (std::vector<std::string>{"ANIMAL", "BASKET", "BUILDING"}));
    EXPECT_EQ(db->boxItemDataList, before);
    EXPECT_EQ(animal->level, 4);
    EXPECT_EQ(animal->attackBoxMasterId, 1);
    // init places the animal 0.2 above its tile, and it reaches the tile's position during the 30
    // steps below.
    EXPECT_EQ(itemObject(animal)->position().y, boxObject(2)->position().y + 0.2f) << "dropping in";
    // Rebuilding a saved board is not a change to the item list, so nothing is posted.
    EXPECT_EQ(itemListChanges, 0);
    h.step(30);
    EXPECT_EQ(itemObject(animal)->position(), boxObject(2)->position()) << "landed";
    EXPECT_EQ(itemObject(basket)->position(), boxObject(3)->position());
    expectInvariants();
}

TEST_F(MapManagerTest, NewAnimalGetsRecordObjectTileAndOneEvent) {
    listen();
    firstMapLevel();
    map->init();
    auto free = boxData(4);

    // One call has to add the record, mark the tile, build the node and post once; the checks
    // below take these in turn.
    engine::SceneNode* node = map->createAnimal(free, MasterLogic::getAnimalMaster(3));

    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->name, "ANIMAL");
    ASSERT_EQ(db->boxItemDataList.size(), 1u);
    auto* record = dynamic_cast<AnimalData*>(db->boxItemDataList[0].get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->boxMasterId, 4);
    EXPECT_EQ(record->level, 3);
    // A new animal starts without a link to a building.
    EXPECT_EQ(record->attackBoxMasterId, 0);
    EXPECT_EQ(free->boxType, BoxType::ANIMAL);
    EXPECT_EQ(itemListChanges, 1);
    // The collider is a half-unit square raised 0.1 above the node's origin, and a trigger.
    auto* collider = node->getComponent<engine::BoxCollider2D>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->isTrigger);
    EXPECT_EQ(collider->offset, engine::Vec2(0, 0.1f));
    EXPECT_EQ(collider->size, engine::Vec2(0.5f, 0.5f));
    expectInvariants();
}

TEST_F(MapManagerTest, NewBasketsAreSpelledAsDroppedAndHoldTheirLevel) {
    listen();
    firstMapLevel();
    map->init();
    map->createBasket(boxData(2), BasketType::TREASURE);
    // The shop bag takes its level from the animal row passed in, here 7, while the plain basket
    // above stays at level 0.
    map->createBasketForShopBag(boxData(3), MasterLogic::getAnimalMaster(7));

    ASSERT_EQ(db->boxItemDataList.size(), 2u);
    auto* treasure = dynamic_cast<BasketData*>(db->boxItemDataList[0].get());
    auto* bag = dynamic_cast<BasketData*>(db->boxItemDataList[1].get());
    ASSERT_TRUE(treasure && bag);
    EXPECT_EQ(treasure->basketType, BasketType::TREASURE);
    EXPECT_EQ(treasure->level, 0);
    EXPECT_EQ(bag->basketType, BasketType::SHOPBAG);
    EXPECT_EQ(bag->level, 7);
    EXPECT_EQ(bag->boxMasterId, 3);
    // Baskets created in play carry this node name, while those rebuilt by init are called BASKET,
    // so code that searches by name has to know both.
    EXPECT_EQ(itemNames(), (std::vector<std::string>{"BASCKET", "BASCKET"}));
    EXPECT_EQ(boxData(2)->boxType, BoxType::BASKET);
    EXPECT_EQ(boxData(3)->boxType, BoxType::BASKET);
    EXPECT_EQ(itemListChanges, 0) << "baskets post nothing";
    expectInvariants();
}

TEST_F(MapManagerTest, MissingRowOrTileIsRefusedWithoutARecord) {
    firstMapLevel();
    map->init();
    // The refusal comes before anything is written: no record is added and tile 2 stays blank, so
    // it is still free for the next item.
    EXPECT_EQ(map->createAnimal(boxData(2), nullptr), nullptr);
    EXPECT_EQ(map->createBasketForShopBag(boxData(2), nullptr), nullptr);
    EXPECT_EQ(map->createBasket(nullptr, BasketType::ANIMAL), nullptr);
    EXPECT_TRUE(db->boxItemDataList.empty());
    EXPECT_EQ(boxData(2)->boxType, BoxType::BLANK);
}

}  // namespace
