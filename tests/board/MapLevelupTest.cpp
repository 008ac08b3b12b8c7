/*
 * Checks how a level-up turns into map points, opened tiles and new map levels. Each test writes
 * tile records first, lets the map manager build its objects from them in init, then triggers a
 * level-up or a tap. Results are read back from the records, from the tile objects and from a
 * count of posted notifications. The order matters: records added before init are the board that
 * the level-up works on.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "board/BoardTestFixture.hpp"
#include "board/BoxRenderer.hpp"
#include "items/Building.hpp"

using namespace Tumblepaw;

namespace {
// Carries no behaviour; it only gives the notification observer below a component to belong to.
struct Probe : engine::Component {};

class MapLevelupTest : public BoardTestFixture {
protected:
    // Notifications counted since the last resetBoard; the tests expect one for each tile opened.
    int posts = 0;
    // The base SetUp runs first because the probe is created in the scene it prepares. The probe
    // has its own root node, so it goes on counting after resetBoard replaces the map manager.
    void SetUp() override {
        BoardTestFixture::SetUp();
        auto* probe = h.scene().createRoot("Probe")->addComponent<Probe>();
        engine::NotificationCenter::instance().addObserver(probe, "onMapLevelup",
                                                           [this](const engine::Notification&) { ++posts; });
    }
    // Every tile up to that map level, open; the building tiles with their buildings.
    void openMap(int level) {
        // Only records are written here, so call this before map->init().
        db->mapData->level = level;
        for (const auto& row : MasterManager::boxMasterList)
            if (row->map_level <= level) {
                bool building = row->mapType == MapType::BUILDING;
                tile(row->boxMasterId, building ? BoxType::BUILDING : BoxType::BLANK);
                if (building) buildingRecord(row->boxMasterId);
            }
    }
    // A fresh board manager on an empty record set, for the next case.
    void resetBoard() {
        // The old manager is destroyed and a frame stepped before its records are cleared and a
        // new one is added. Map level and points are not reset here; the next case sets both
        // itself.
        map->node()->destroy();
        h.step();
        db->boxDataList.clear();
        db->boxItemDataList.clear();
        map = h.scene().createRoot("MapManager")->addComponent<MapManager>();
        posts = 0;
    }
    // Keeps record order, which the tests compare because a level-up opens the first closed
    // record, not the lowest id.
    std::vector<int> closedTiles() const {
        std::vector<int> out;
        for (const auto& b : db->boxDataList)
            if (b->boxType == BoxType::CLOSED) out.push_back(b->boxMasterId);
        return out;
    }
    static int lastMapLevel() {
        int top = 0;
        for (const auto& row : MasterManager::boxMasterList) top = std::max(top, row->map_level);
        return top;
    }
    // An empty sprite name counts as invisible. The tile must already have its object, so this
    // works only after init.
    bool visible(int id) const {
        return !boxObject(id)->getComponent<BoxModule::BoxRenderer>()->groundRenderer->sprite.empty();
    }
};
}  // namespace

// Each level-up adds one point, then points are spent while a closed tile can be found. With one
// point saved and tiles 11, 10 and 12 closed, two points open 11 and 10, leave 12 and post twice.
// With nothing closed, map level 2 joins with three tiles, the point opens the first, and 11 and
// 12 stay closed. On the last map level there is nothing to open, so the point is kept.
TEST_F(MapLevelupTest, EachLevelUpSpendsOnePointOnTheFirstClosedTileOrGrowsTheMapFirst) {
    const int last = lastMapLevel();
    struct Case {
        const char* name;
        int mapLevel;
        std::vector<int> closed;  // in record order
        int points;               // saved before the level-up
        int mapLevelAfter;
        std::vector<int> closedAfter;
        int pointsAfter;
        int posts;
    } cases[] = {
        {"closed tiles left", 1, {11, 10}, 0, 1, {10}, 0, 1},
        {"saved points open more", 1, {11, 10, 12}, 1, 1, {12}, 0, 2},
        {"every tile open: the next map level joins", 1, {}, 0, 2, {11, 12}, 0, 1},
        {"the last map level", last, {}, 0, last, {}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openMap(c.mapLevel);
        for (int id : c.closed) tile(id, BoxType::CLOSED);
        db->mapData->point = c.points;
        map->init();
        // Counted after init and before the level-up, so the later difference is just what the map
        // growth added.
        size_t tiles = db->boxDataList.size();

        map->checkLevelup();

        EXPECT_EQ(db->mapData->level, c.mapLevelAfter);
        EXPECT_EQ(closedTiles(), c.closedAfter);
        EXPECT_EQ(db->mapData->point, c.pointsAfter);
        EXPECT_EQ(posts, c.posts);
        // Tiles that join during the level-up need an object as well as a record.
        EXPECT_EQ(map->getBoxObjectList().size(), db->boxDataList.size());
        size_t joined = c.mapLevelAfter > c.mapLevel ? 3 : 0;  // map level 2 has three tiles
        EXPECT_EQ(db->boxDataList.size(), tiles + joined);
        for (int id : c.closedAfter) EXPECT_FALSE(visible(id)) << "no point left to open " << id;
        resetBoard();
    }
}

// The closed tile belongs to map level 4 while the map stands at 3, so the level-up has a closed
// tile to open at once.
TEST_F(MapLevelupTest, AnOpenedBuildingTileGetsANewBuildingAndTakesNoDrops) {
    openMap(3);
    auto row =
        std::find_if(MasterManager::boxMasterList.begin(), MasterManager::boxMasterList.end(),
                     [](const auto& r) { return r->map_level == 4 && r->mapType == MapType::BUILDING; });
    // Guards the dereference below in case the master list has no such row.
    ASSERT_NE(row, MasterManager::boxMasterList.end());
    int id = (*row)->boxMasterId;
    auto closed = tile(id, BoxType::CLOSED);
    map->init();
    size_t items = db->boxItemDataList.size();

    map->checkLevelup();

    EXPECT_EQ(closed->boxType, BoxType::BUILDING);
    // Exactly one record was added, which is why the next line may take the last one as the new
    // building.
    ASSERT_EQ(db->boxItemDataList.size(), items + 1);
    auto* building = dynamic_cast<BuildingData*>(db->boxItemDataList.back().get());
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(building->boxMasterId, id);
    EXPECT_EQ(building->level, 1);
    EXPECT_EQ(building->exp, 0);
    EXPECT_FALSE(building->canLevelup);
    EXPECT_NE(itemObject(db->boxItemDataList.back())->getComponent<BoxItemModule::Building>(), nullptr);
    // An opened building tile must stay out of the blank list, since it holds a building and is
    // not free ground.
    for (const auto& ref : map->getBlankList()) EXPECT_NE(MapManager::getBoxData(ref.get()), closed);
    expectInvariants();
}

// A tap opens the tile that was tapped, unlike a level-up, which takes the first closed one: tile
// 11 opens while 10, earlier in the records, stays closed.
TEST_F(MapLevelupTest, TappingAClosedTileOpensItOnlyWithAPointLeft) {
    openMap(1);
    auto a = tile(10, BoxType::CLOSED);
    auto b = tile(11, BoxType::CLOSED);
    map->init();
    EXPECT_FALSE(visible(10));
    tapOn(boxObject(10));
    EXPECT_EQ(a->boxType, BoxType::CLOSED);
    EXPECT_EQ(posts, 0);

    db->mapData->point = 1;
    // Changing the point in the record does not redraw anything by itself, so each tile is
    // rendered again before the tap.
    for (const auto& ref : map->getBoxObjectList()) ref->getComponent<BoxModule::BoxRenderer>()->render();
    EXPECT_TRUE(visible(11));  // blinking: a point can open it
    tapOn(boxObject(11));
    EXPECT_EQ(b->boxType, BoxType::BLANK);
    EXPECT_EQ(a->boxType, BoxType::CLOSED);
    EXPECT_EQ(db->mapData->point, 0);
    EXPECT_EQ(posts, 1);
    EXPECT_FALSE(visible(10));  // no point left
}

// A map record older than its board (lost and made anew, or an old save) says level 1 over the
// tiles of level 2: the level-up lays out level 3, and lists no tile twice.
TEST_F(MapLevelupTest, AMapRecordOlderThanItsBoardNeverLaysATileTwice) {
    openMap(2);
    // Set back after openMap, which would otherwise leave the level matching the tiles.
    db->mapData->level = 1;
    map->init();
    map->checkLevelup();
    std::vector<int> ids;
    for (const auto& b : db->boxDataList) ids.push_back(b->boxMasterId);
    // Sorting puts equal ids side by side, which is what adjacent_find needs to spot a repeat.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "a tile listed twice";
    EXPECT_EQ(db->mapData->level, 3);
    EXPECT_EQ(map->getBoxObjectList().size(), db->boxDataList.size());
    EXPECT_EQ(posts, 1);
}

TEST_F(MapLevelupTest, AGapInTheMapLevelsStopsTheGrowth) {
    // Removed before openMap so that level 2 has no direct successor, even if higher levels remain
    // in the list.
    std::erase_if(MasterManager::boxMasterList, [](const auto& r) { return r->map_level == 3; });
    openMap(2);
    map->init();
    map->checkLevelup();
    map->checkLevelup();
    EXPECT_EQ(db->mapData->level, 2);
    // Both level-ups add a point and neither finds a tile to spend it on, so two are left.
    EXPECT_EQ(db->mapData->point, 2);
    EXPECT_TRUE(closedTiles().empty());
    EXPECT_EQ(posts, 0);
}
