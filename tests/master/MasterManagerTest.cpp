/*
 * Checks how master tables turn from CSV text into rows, first cell by cell, then table by table,
 * then through a full load. The parse and read functions are called directly with text, while the
 * load tests write their tables through MasterTestAssets and look at the lists that
 * MasterManager::load fills. Bad input does not stop a read here: the cell or list falls back to a
 * default, and bad numbers, missing columns and missing required tables also leave a warning in
 * the captured log. The lists are static and outlive a test, so the fixture empties them
 * afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "master/MasterManager.hpp"
#include "master/MasterTestAssets.hpp"
#include "platform/log/Log.hpp"

using namespace Tumblepaw;

namespace {

class MasterManagerTest : public ::testing::Test {
protected:
    // Warnings land in this vector, so a test can count them or compare their exact text.
    void SetUp() override { engine::log::captureInto(&log); }
    void TearDown() override {
        // The logger holds a pointer into this fixture, which gtest destroys after the test, so
        // capturing has to end here.
        engine::log::captureInto(nullptr);
        MasterManager::boxMasterList.clear();
        MasterManager::animalMasterList.clear();
        MasterManager::buildingMasterList.clear();
        MasterManager::missionMasterList.clear();
    }
    std::vector<std::string> log;
};

TEST_F(MasterManagerTest, NumbersAcceptBlanksAndSignsAndReadZeroWithAWarningOtherwise) {
    struct IntCase {
        const char* text;
        int value;
        bool warns;
    };
    // Blanks and tabs around a number and a single leading sign are accepted. The whole cell must
    // be an integer, so "1.5" gives 0 and not 1, and 99999999999, too large for a 32-bit int,
    // gives 0 instead of a wrapped or clamped value.
    for (const IntCase& c : {IntCase{"42", 42, false},
                             {" 7 ", 7, false},
                             {"-3", -3, false},
                             {"+5", 5, false},
                             {"\t12\t", 12, false},
                             {"", 0, true},
                             {"1.5", 0, true},
                             {"x1", 0, true},
                             {"+-1", 0, true},
                             {"99999999999", 0, true}}) {
        SCOPED_TRACE(c.text);
        // Emptied for each case, because the size check below counts the warnings of a single
        // call.
        log.clear();
        EXPECT_EQ(MasterManager::toInt(c.text), c.value);
        EXPECT_EQ(log.size(), c.warns ? 1u : 0u);
    }
    struct FloatCase {
        const char* text;
        float value;
        bool warns;
    };
    // Values beyond the int range are fine here, as 41000000000 shows. What must not get through
    // is a value that would spoil later arithmetic: "nan", "-inf" and "1e39", which is above the
    // float maximum of about 3.4e38, all read as 0 with a warning. A decimal comma is refused too,
    // so "2,5" does not become 2.
    for (const FloatCase& c : {FloatCase{"2.5", 2.5f, false},
                               {" -0.25 ", -0.25f, false},
                               {"+3", 3.0f, false},
                               {"120000", 120000.0f, false},
                               {"41000000000", 41000000000.0f, false},
                               {"2,5", 0.0f, true},
                               {"abc", 0.0f, true},
                               {"nan", 0.0f, true},
                               {"-inf", 0.0f, true},
                               {"1e39", 0.0f, true},
                               {"", 0.0f, true}}) {
        SCOPED_TRACE(c.text);
        log.clear();
        EXPECT_EQ(MasterManager::toFloat(c.text), c.value);
        EXPECT_EQ(log.size(), c.warns ? 1u : 0u);
    }
}

TEST_F(MasterManagerTest, KeywordsAreExactAndCaseSensitive) {
    EXPECT_EQ(MasterManager::toMapType("building"), MapType::BUILDING);
    // Unlike numbers, keywords are not trimmed: " building" with its leading blank falls back to
    // NORMAL, just like an unknown or empty word.
    for (const char* s : {"Building", "normal", " building", ""})
        EXPECT_EQ(MasterManager::toMapType(s), MapType::NORMAL) << s;

    struct Word {
        const char* text;
        MissionCategory category;
        MissionTargetType target;
    };
    // Both converters run on the same word, so the two enums have to keep matching vocabularies.
    // The accepted spelling is "retension"; "retention" gives NONE, so table and code must change
    // together if that word is ever altered.
    for (const Word& w : {Word{"tap", MissionCategory::TAP, MissionTargetType::TAP},
                          {"lv", MissionCategory::LV, MissionTargetType::LV},
                          {"shop", MissionCategory::SHOP, MissionTargetType::SHOP},
                          {"merge", MissionCategory::MERGE, MissionTargetType::MERGE},
                          {"retension", MissionCategory::RETENSION, MissionTargetType::RETENSION},
                          {"retention", MissionCategory::NONE, MissionTargetType::NONE},
                          {"Tap", MissionCategory::NONE, MissionTargetType::NONE},
                          {"", MissionCategory::NONE, MissionTargetType::NONE}}) {
        SCOPED_TRACE(w.text);
        EXPECT_EQ(MasterManager::toMissionCategory(w.text), w.category);
        EXPECT_EQ(MasterManager::toMissionTargetType(w.text), w.target);
    }
}

TEST_F(MasterManagerTest, TileRowsKeepTextOrderAndPlaceTheirCentre) {
    // The extra "note" column checks that a column the reader does not use does no harm, whether
    // its cell is filled or empty. The ids 7, 3, 9 are out of order on purpose: the rows must come
    // back in text order, not sorted.
    auto rows = MasterManager::readBoxMaster(
        "box_master_id,map_level,map_type,x,y,note\n"
        "7,1,building,3,2,ignored\n"
        "3,0,Building,-1,0,\n"
        "9,2,normal, 0 ,-4,\n");
    // ASSERT rather than EXPECT, because the lines below index into the rows.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->boxMasterId, 7);
    EXPECT_EQ(rows[0]->mapType, MapType::BUILDING);
    // In these rows the centre is x * 0.82 and y * 0.65: cell (3, 2) lands at (2.46, 1.3), and
    // further down x = -1 gives -0.82 and y = -4 gives -2.6.
    EXPECT_FLOAT_EQ(rows[0]->worldPosition.x, 2.46f);
    EXPECT_FLOAT_EQ(rows[0]->worldPosition.y, 1.3f);
    EXPECT_EQ(rows[1]->boxMasterId, 3);
    EXPECT_EQ(rows[1]->map_level, 0);
    EXPECT_EQ(rows[1]->mapType, MapType::NORMAL);
    EXPECT_FLOAT_EQ(rows[1]->worldPosition.x, -0.82f);
    EXPECT_EQ(rows[2]->x, 0);
    EXPECT_EQ(rows[2]->y, -4);
    EXPECT_FLOAT_EQ(rows[2]->worldPosition.y, -2.6f);
}

TEST_F(MasterManagerTest, OnlyAnimalRowsMarkedActiveOneAreKept) {
    // The active cell is compared as a number with exactly 1. So 0 and 2 both drop their row,
    // while " 1 " with blanks keeps it, and levels 1 and 4 remain at indexes 0 and 1.
    auto rows = MasterManager::readAnimalMaster(
        "level,sprite,attack,shop_gold,name_en,active,name_ja\n"
        "1,dog_01,1,120, Pip,1,x\n"
        "2,dog_02,2.2,270,Bean,0,x\n"
        "3,dog_03,4.8,620,Mochi,2,x\n"
        "4,dog_04,11,1500,Toffee, 1 ,x\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->level, 1);
    EXPECT_EQ(rows[0]->sprite_file_name, "dog_01");
    EXPECT_EQ(rows[0]->animal_name, " Pip");  // text cells are not trimmed
    EXPECT_FLOAT_EQ(rows[0]->shop_gold, 120.0f);
    EXPECT_EQ(rows[1]->level, 4);
    EXPECT_FLOAT_EQ(rows[1]->attack, 11.0f);
}

TEST_F(MasterManagerTest, MissingColumnIsReportedOncePerTable) {
    // The sprite column is left out while three rows are read, which tells one warning per table
    // apart from one per row. The columns that do exist must still be filled.
    auto rows = MasterManager::readBuildingMaster("level,require_exp\n1,0\n2,500\n3,900\n");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2]->require_exp, 900);
    EXPECT_EQ(rows[2]->sprite_file_name, "");
    EXPECT_EQ(log, (std::vector<std::string>{"warning: BuildingMaster: no column 'sprite'"}));
}

TEST_F(MasterManagerTest, LoadReplacesEveryTableFromTheResources) {
    MasterTestAssets assets;
    assets.write("BoxMaster", "box_master_id,map_level,map_type,x,y\n1,1,building,0,0\n2,2,normal,0,1\n");
    assets.write("AnimalMaster", "level,sprite,attack,shop_gold,name_en,active\n1,dog_01,1,120,Pip,1\n");
    assets.write("BuildingMaster", "level,sprite,require_exp\n1,building_01,0\n2,building_02,5000\n");
    MasterManager::load();
    // Copies the smart pointer, not the row, so the test shares ownership of the first row. That
    // is what keeps it alive when the second load replaces the list.
    auto heldRow = MasterManager::boxMasterList.at(0);
    ASSERT_EQ(MasterManager::boxMasterList.size(), 2u);
    EXPECT_EQ(MasterManager::animalMasterList.size(), 1u);
    ASSERT_EQ(MasterManager::buildingMasterList.size(), 2u);
    EXPECT_EQ(MasterManager::buildingMasterList[1]->require_exp, 5000);
    // No MissionMaster was written, yet the log below must be empty: the mission table is
    // optional, unlike the other three.
    EXPECT_TRUE(MasterManager::missionMasterList.empty());
    EXPECT_THAT(log, ::testing::IsEmpty());

    // A reload brings new rows; a row someone kept from the old table stays valid.
    assets.write("BoxMaster", "box_master_id,map_level,map_type,x,y\n5,1,normal,2,2\n");
    MasterManager::load();
    ASSERT_EQ(MasterManager::boxMasterList.size(), 1u);
    EXPECT_EQ(MasterManager::boxMasterList[0]->boxMasterId, 5);
    // The held row still reads its old id 1 while the list now has id 5, so a reload builds new
    // rows and does not overwrite old ones in place.
    EXPECT_EQ(heldRow->boxMasterId, 1);
}

TEST_F(MasterManagerTest, MissionTableLoadsOnceItShips) {
    MasterTestAssets assets;
    // The other three tables are absent here, so load has to carry on past them to reach the
    // missions. The log is not compared in this test, since it holds their warnings.
    assets.write("MissionMaster",
                 "category,mission_name,mission_name_key,target_type,target_value_base,target_value_tuto\n"
                 "tap,Tap [p1] times,MISSION_TAP,tap,100,2.5\n"
                 "dance,Dance,MISSION_DANCE,dance,1,1\n");
    MasterManager::load();
    ASSERT_EQ(MasterManager::missionMasterList.size(), 2u);
    const MissionMaster& m = *MasterManager::missionMasterList[0];
    EXPECT_EQ(m.category, MissionCategory::TAP);
    EXPECT_EQ(m.mission_name, "Tap [p1] times");
    EXPECT_EQ(m.mission_name_key, "MISSION_TAP");
    EXPECT_EQ(m.target_type, MissionTargetType::TAP);
    EXPECT_FLOAT_EQ(m.target_value_base, 100.0f);
    EXPECT_FLOAT_EQ(m.target_value_tuto, 2.5f);
    // "dance" is no known category, but its row is kept with NONE. Dropping it would shift the
    // indexes of the rows after it.
    EXPECT_EQ(MasterManager::missionMasterList[1]->category, MissionCategory::NONE);
}

TEST_F(MasterManagerTest, MissingTablesAreLoggedAndLeaveEmptyLists) {
    MasterTestAssets assets;
    // The list is filled beforehand, so the check below proves that a failed load empties old data
    // and does not just leave an untouched list.
    MasterManager::boxMasterList =
        MasterManager::readBoxMaster("box_master_id,map_level,map_type,x,y\n1,1,normal,0,0\n");
    MasterManager::load();
    EXPECT_TRUE(MasterManager::boxMasterList.empty());
    EXPECT_TRUE(MasterManager::animalMasterList.empty());
    EXPECT_TRUE(MasterManager::buildingMasterList.empty());
    // ElementsAre compares the full log in order, so this also fixes the load order and shows
    // again that a missing mission table is not reported.
    EXPECT_THAT(log, ::testing::ElementsAre("warning: can't find master table Masters/csv/BoxMaster",
                                            "warning: can't find master table Masters/csv/AnimalMaster",
                                            "warning: can't find master table Masters/csv/BuildingMaster"));
}

}  // namespace
