/*
 * Checks the lookups that lead from a tile, animal or building record to its row in the tables.
 * The tables are static lists that MasterManager's readers fill from short CSV texts, and the
 * lookups search whatever those lists hold at that moment. A key that is not there gives an empty
 * result.
 */
#include <gtest/gtest.h>

#include "master/MasterLogic.hpp"
#include "master/MasterManager.hpp"

using namespace Tumblepaw;

namespace {

class MasterLogicTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Duplicate keys on purpose: lookups take the first row.
        MasterManager::boxMasterList = MasterManager::readBoxMaster(
            "box_master_id,map_level,map_type,x,y\n4,1,normal,0,0\n9,1,building,1,0\n9,2,normal,5,5\n");
        MasterManager::animalMasterList = MasterManager::readAnimalMaster(
            "level,sprite,attack,shop_gold,name_en,active\n1,dog_01,1,120,Pip,1\n2,dog_02,2.2,270,Bean,1\n"
            "2,dog_99,9,9,Copy,1\n");
    }
    // The lists are static and outlive the fixture, so rows left here would leak into the next
    // test.
    void TearDown() override {
        MasterManager::boxMasterList.clear();
        MasterManager::animalMasterList.clear();
        MasterManager::buildingMasterList.clear();
    }
};

// Id 9 stands at indexes 1 and 2, and level 2 has both dog_02 and dog_99; the earlier row must
// win.
TEST_F(MasterLogicTest, RecordsFindTheFirstRowWithTheirKey) {
    BoxData tile;
    tile.boxMasterId = 9;
    auto box = MasterLogic::getBoxMasterFromBoxData(tile);
    ASSERT_TRUE(box);
    EXPECT_EQ(box.get(), MasterManager::boxMasterList[1].get());  // the row itself, not a copy

    AnimalData animal;
    animal.level = 2;
    auto master = MasterLogic::getAnimalMasterFromData(animal);
    ASSERT_TRUE(master);
    EXPECT_EQ(master->sprite_file_name, "dog_02");
}

TEST_F(MasterLogicTest, UnknownKeysAndEmptyTablesFindNothing) {
    BoxData tile;
    tile.boxMasterId = 5;
    EXPECT_FALSE(MasterLogic::getBoxMasterFromBoxData(tile));
    AnimalData animal;
    animal.level = 3;
    EXPECT_FALSE(MasterLogic::getAnimalMasterFromData(animal));
    BuildingData building;
    building.level = 1;
    // SetUp fills no building table, so level 1 misses here and is found once the list below is
    // read.
    EXPECT_FALSE(MasterLogic::getBuilidingMasterFromData(building));

    MasterManager::buildingMasterList =
        MasterManager::readBuildingMaster("level,sprite,require_exp\n1,building_01,0\n2,building_02,5000\n");
    EXPECT_EQ(MasterLogic::getBuilidingMasterFromData(building)->sprite_file_name, "building_01");
    EXPECT_EQ(MasterLogic::getBuildingMaster(building.level + 1)->require_exp, 5000);
    EXPECT_FALSE(MasterLogic::getBuildingMaster(3));
}

}  // namespace
