#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "master/MasterManager.hpp"
#include "master/StringMasterManager.hpp"
#include "platform/log/Log.hpp"
#include "platform/resources/Resources.hpp"

using namespace Tumblepaw;

namespace {

// The tables as the game ships them.
class ShippedMastersTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = engine::Resources::root();
        engine::Resources::setRoot(SNOUTVILLE_SOURCE_ASSETS);
        engine::log::captureInto(&log);
        MasterManager::load();
        StringMasterManager::load();
        engine::log::captureInto(nullptr);
    }
    void TearDown() override {
        engine::Resources::setRoot(saved_);
        MasterManager::boxMasterList.clear();
        MasterManager::animalMasterList.clear();
        MasterManager::buildingMasterList.clear();
        MasterManager::missionMasterList.clear();
        StringMasterManager::masterList.clear();
    }
    static std::string numbered(const char* prefix, int n) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s%02d", prefix, n);
        return buf;
    }
    std::vector<std::string> log;

private:
    std::filesystem::path saved_;
};

TEST_F(ShippedMastersTest, EveryLineLoads) {
    EXPECT_THAT(log, ::testing::IsEmpty());
}

// The six neighbours on the board's hexagonal grid.
const std::pair<int, int> kNeighbours[] = {{0, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}};

TEST_F(ShippedMastersTest, IslandStartsSmallWithABuildingAndGrowsLevelByLevel) {
    const auto& tiles = MasterManager::boxMasterList;
    std::set<int> ids;
    std::set<std::pair<int, int>> cells;
    std::map<int, std::vector<const BoxMaster*>> byLevel;
    for (const auto& t : tiles) {
        EXPECT_TRUE(ids.insert(t->boxMasterId).second) << "id " << t->boxMasterId;
        EXPECT_TRUE(cells.insert({t->x, t->y}).second) << "cell " << t->x << "," << t->y;
        byLevel[t->map_level].push_back(t.get());
    }
    EXPECT_GE(tiles.size(), 30u);
    EXPECT_LE(tiles.size(), 40u);

    // Levels run 1..N without gaps (a gap would stop the growth there).
    ASSERT_FALSE(byLevel.empty());
    EXPECT_EQ(byLevel.begin()->first, 1);
    EXPECT_EQ(byLevel.rbegin()->first, static_cast<int>(byLevel.size()));
    EXPECT_GE(byLevel.size(), 8u);

    const auto& first = byLevel[1];
    EXPECT_GE(first.size(), 7u);
    EXPECT_LE(first.size(), 10u);
    EXPECT_TRUE(
        std::any_of(first.begin(), first.end(), [](auto* t) { return t->mapType == MapType::BUILDING; }));

    // Each tile touches the island as it stands when the tile joins.
    std::set<std::pair<int, int>> island;
    for (const auto& [level, added] : byLevel) {
        for (auto* t : added) island.insert({t->x, t->y});
        for (auto* t : added) {
            bool touches = std::any_of(std::begin(kNeighbours), std::end(kNeighbours), [&](auto d) {
                return island.count({t->x + d.first, t->y + d.second});
            });
            EXPECT_TRUE(touches) << "tile " << t->boxMasterId << " floats alone at level " << level;
        }
    }
}

// The camera centres on the open tiles and zooms to half-height 2.75, or 3.1 once they span more
// than five rows, with the width fixed by a 9:16 portrait screen.
bool fitsTheFraming(const std::vector<const BoxMaster*>& open) {
    int minX = open[0]->x, maxX = minX, minY = open[0]->y, maxY = minY;
    for (auto* t : open) {
        minX = std::min(minX, t->x), maxX = std::max(maxX, t->x);
        minY = std::min(minY, t->y), maxY = std::max(maxY, t->y);
    }
    float halfHeight = maxY - minY > 5 ? 3.1f : 2.75f;
    float halfWidth = halfHeight * 9.0f / 16.0f;
    // A tile reaches half a grid step beyond its centre each way.
    return (maxX - minX) * 0.82f / 2 + 0.41f <= halfWidth && (maxY - minY) * 0.65f / 2 + 0.325f <= halfHeight;
}

TEST_F(ShippedMastersTest, EveryStageOfTheIslandStaysInsideThePortraitFraming) {
    std::map<int, std::vector<const BoxMaster*>> byLevel;
    for (const auto& t : MasterManager::boxMasterList) byLevel[t->map_level].push_back(t.get());
    std::vector<const BoxMaster*> opened;
    for (const auto& [level, added] : byLevel) {
        // Tiles of a map level open one by one, in any order the player taps them.
        ASSERT_LT(added.size(), 12u);
        for (unsigned mask = 1; mask < (1u << added.size()); ++mask) {
            std::vector<const BoxMaster*> open = opened;
            for (size_t i = 0; i < added.size(); ++i)
                if (mask & (1u << i)) open.push_back(added[i]);
            EXPECT_TRUE(fitsTheFraming(open)) << "map level " << level << ", opened set " << mask;
        }
        opened.insert(opened.end(), added.begin(), added.end());
    }
}

TEST_F(ShippedMastersTest, AnimalLevelsClimbWithIncomeRoughlyDoublingAndQuickPayback) {
    const auto& animals = MasterManager::animalMasterList;
    ASSERT_GE(animals.size(), 30u);
    std::set<std::string> names;
    for (size_t i = 0; i < animals.size(); ++i) {
        const AnimalMaster& a = *animals[i];
        SCOPED_TRACE(a.level);
        // Callers index the list by level - 1.
        EXPECT_EQ(a.level, static_cast<int>(i) + 1);
        EXPECT_EQ(a.sprite_file_name, numbered("dog_", a.level));
        EXPECT_FALSE(a.animal_name.empty());
        EXPECT_TRUE(names.insert(a.animal_name).second) << a.animal_name;
        // A bought animal earns its price back within a minute to half a day: the first levels
        // dear (up to an hour and a half) so that the opening is about merging the drops, the
        // later ones dearer with each level so that the nights away don't end the first run in
        // days (docs/balance.md).
        float payback = a.shop_gold / a.attack;
        EXPECT_GE(payback, 60.0f);
        EXPECT_LE(payback, a.level <= 6 ? 5400.0f : 12 * 3600.0f);
        if (i > 0) {
            float growth = a.attack / animals[i - 1]->attack;
            EXPECT_GE(growth, 1.8f);
            EXPECT_LE(growth, 2.6f);
            EXPECT_GT(a.shop_gold, animals[i - 1]->shop_gold);
        }
    }
}

TEST_F(ShippedMastersTest, BuildingLevelsTakeMinutesOfPlayAtTheirStageOfTheGame) {
    const auto& buildings = MasterManager::buildingMasterList;
    const auto& animals = MasterManager::animalMasterList;
    ASSERT_GE(buildings.size(), 5u);
    for (size_t i = 0; i < buildings.size(); ++i) {
        const BuildingMaster& b = *buildings[i];
        SCOPED_TRACE(b.level);
        EXPECT_EQ(b.level, static_cast<int>(i) + 1);
        EXPECT_EQ(b.sprite_file_name, numbered("building_", b.level));
        if (i == 0) continue;
        EXPECT_GT(b.require_exp, buildings[i - 1]->require_exp);
        // By the time a building is ready for level k the player plays with dogs of about
        // level 2(k - 1); three of them next to it should fill the gauge in 5 to 30 minutes.
        size_t dogLevel = 2 * (b.level - 1);
        ASSERT_LE(dogLevel, animals.size());
        float seconds = b.require_exp / (3 * animals[dogLevel - 1]->attack);
        EXPECT_GE(seconds, 5 * 60.0f);
        EXPECT_LE(seconds, 30 * 60.0f);
    }
}

TEST_F(ShippedMastersTest, EveryTextIsTranslatedWithTheSamePlaceholders) {
    const auto& rows = StringMasterManager::masterList;
    std::set<std::string> keys;
    const std::regex placeholder(R"(\[p\d+\])");
    auto placeholders = [&](const std::string& s) {
        std::multiset<std::string> found;
        for (std::sregex_iterator it(s.begin(), s.end(), placeholder), end; it != end; ++it)
            found.insert(it->str());
        return found;
    };
    for (const StringMaster& m : rows) {
        ASSERT_TRUE(m.key);
        SCOPED_TRACE(*m.key);
        EXPECT_TRUE(keys.insert(*m.key).second);
        ASSERT_TRUE(m.en && m.ja && m.korean && m.taiwan && m.china);
        for (const auto* text : {&*m.en, &*m.ja, &*m.korean, &*m.taiwan, &*m.china}) {
            EXPECT_FALSE(text->empty());
            EXPECT_EQ(placeholders(*text), placeholders(*m.en)) << *text;
        }
    }
    for (const char* used :
         {"PUSH_NEXT_LEVEL", "PUSH_TUTORIAL", "PUSH_MES_EARN", "TUTORIAL_PAGE_GET_ALL_DOGS",
          "TUTORIAL_PAGE_MERGE_DOGS", "TUTORIAL_PAGE_TAP_FAST", "DOUBLE_MODE", "LOAD_ERROR_TITLE",
          "LOAD_ERROR_MESSAGE", "SHARE_MESSAGE_LEVELUP", "MISSION_TAP", "MISSION_LV", "MISSION_SHOP",
          "MISSION_MERGE", "MISSION_RETENSION"})
        EXPECT_TRUE(keys.count(used)) << used;
}

TEST_F(ShippedMastersTest, EnglishTextsReadAsTheGameWritesThem) {
    StringMasterManager::setLanguage(std::string("en"));
    struct Case {
        const char* key;
        const char* text;
    };
    for (const Case& c : {Case{"TUTORIAL_PAGE_GET_ALL_DOGS", "Get all dogs!"},
                          {"TUTORIAL_PAGE_MERGE_DOGS", "Merge dogs!"},
                          {"TUTORIAL_PAGE_TAP_FAST", "Tap fast button!"},
                          {"DOUBLE_MODE", "2x MODE"},
                          {"LOAD_ERROR_TITLE", "Now Loading..."},
                          {"LOAD_ERROR_MESSAGE", "Again later."}}) {
        EXPECT_EQ(StringMasterManager::get(c.key), c.text) << c.key;
    }
    EXPECT_EQ(StringMasterManager::get("SHARE_MESSAGE_LEVELUP", "Pip"), "New Friend!\nPip");
    EXPECT_EQ(StringMasterManager::get("PUSH_MES_EARN", "1.5k"), "You earned 1.5k");
    StringMasterManager::language.reset();
}

}  // namespace
