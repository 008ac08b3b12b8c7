/*
 * Pins down which animal levels a player may see, buy, fetch for free and get as a plain drop, and
 * how merge counts turn into stars. The fixture tests set a player level on the shared records,
 * call AnimalLogic and compare the outcome with rows of the small animal table. Progress records
 * are made on first request and handed out as shared pointers, so a test can change a date on one
 * and the next query sees it. The star and colour tests need no scene and run on plain values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "RulesFixture.hpp"
#include "rules/AnimalLogic.hpp"
#include "rules/Pallet.hpp"

using Tumblepaw::AnimalLogic;

namespace {
class AnimalLogicTest : public RulesFixture {};
}  // namespace

TEST_F(AnimalLogicTest, ShopListOpensOneLevelPerPlayerLevelFromSix) {
    struct Case {
        int playerLevel;
        std::vector<int> levels;
    };
    // The highest level on offer is the player's level minus 4: 6 gives 2, 8 gives 4, and 14 gives
    // 10, the last row of the table. Level 1 is not offered. Subtracting 4 from the huge negative
    // level would overflow an int, so it must be handled without wrapping to a large positive one.
    const Case cases[] = {
        {1, {}}, {5, {}}, {6, {2}}, {8, {2, 3, 4}}, {14, {2, 3, 4, 5, 6, 7, 8, 9, 10}}, {-2147483647, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerLevel);
        setPlayerLevel(c.playerLevel);
        auto list = AnimalLogic::getShopAnimalMasterList();
        EXPECT_EQ(levelsOf(list), c.levels);
        if (!list.empty()) {
            // Compares pointers, so a copy of the row would fail.
            EXPECT_EQ(list.front(), row(2));  // the table's rows themselves
        }
    }
}

TEST_F(AnimalLogicTest, BuyingAndFreeFetchesFollowThePlayerLevel) {
    setPlayerLevel(10);
    struct Case {
        int level;
        bool canSetShop;
    };
    // The same distance of 4 as in the shop list: at player level 10, level 6 can be bought and 7
    // can't.
    const Case cases[] = {{2, true}, {6, true}, {7, false}, {10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(AnimalLogic::canSetShop(c.level), c.canSetShop);
    }

    // Seven below the player's level: never, however long ago the last fetch was.
    AnimalLogic::getPlayerAnimalData(3)->lastShopRewardDate = ago(100 * 86400.0);
    EXPECT_FALSE(AnimalLogic::canGetByMovie(3));
    // A level never fetched is free at once; then it waits more than an hour.
    EXPECT_TRUE(AnimalLogic::canGetByMovie(4));
    // This is the stored record itself, so the dates written below are what canGetByMovie reads.
    // Exactly 3600 seconds still waits.
    auto four = AnimalLogic::getPlayerAnimalData(4);
    four->lastShopRewardDate = ago(3600);
    EXPECT_FALSE(AnimalLogic::canGetByMovie(4));
    four->lastShopRewardDate = ago(3600.001);
    EXPECT_TRUE(AnimalLogic::canGetByMovie(4));
}

TEST_F(AnimalLogicTest, ProgressRecordIsCreatedOnceAndKept) {
    auto first = AnimalLogic::getPlayerAnimalData(7);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->level, 7);
    EXPECT_EQ(first->shopCount, 0);
    EXPECT_EQ(first->mergeCount, 0);
    // A new record is dated a day back, well past the one-hour wait, which is why level 4 above
    // was free at once.
    EXPECT_EQ(first->lastShopRewardDate, ago(86400));
    EXPECT_EQ(AnimalLogic::getPlayerAnimalData(7), first);
    ASSERT_EQ(db->playerAnimalDataList.size(), 1u);
    EXPECT_EQ(db->playerAnimalDataList[0], first);
}

TEST_F(AnimalLogicTest, PlainDropIsLevelOnePlusTheSpawnBonus) {
    struct Case {
        int playerLevel;
        int bonus;
        int level;
    };
    // The bonus may exceed the table (player level 20 here, 10 levels): the top row comes.
    const Case cases[] = {{6, 0, 1}, {6, 2, 3}, {2, 5, 3}, {20, 15, 10}};
    // The bonus is capped at the player's level before it is added to 1: level 2 with bonus 5
    // gives 1 + 2 = 3. Level 20 with bonus 15 gives 16, past the table, so row 10 comes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bonus);
        setPlayerLevel(c.playerLevel);
        db->userOptionData->spawnLevelFree = c.bonus;
        db->userOptionData->spawnLevelFreeDate = kNow;
        EXPECT_EQ(AnimalLogic::makeAnimal(), row(c.level));
    }
    // The table is static and shared between tests; the fixture's TearDown puts the saved one
    // back.
    Tumblepaw::MasterManager::animalMasterList.clear();
    EXPECT_EQ(AnimalLogic::makeAnimal(), nullptr);
}

TEST(AnimalLogicStarTest, StarsAndProgressByMergeCount) {
    struct Case {
        int mergeCount;
        int stars;
        float progress;
    };
    // Stars come at 10, 50 and 100 merges, and progress is the count divided by the next
    // threshold, not the share since the last one: 10 merges give 10 / 50 = 0.2. It stays at 1
    // from 100 on, and a negative count reads as 0.
    const Case cases[] = {{0, 0, 0.0f},  {5, 0, 0.5f},   {9, 0, 0.9f},   {10, 1, 0.2f},   {49, 1, 0.98f},
                          {50, 2, 0.5f}, {99, 2, 0.99f}, {100, 3, 1.0f}, {5000, 3, 1.0f}, {-5, 0, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mergeCount);
        Tumblepaw::PlayerAnimalData data;
        data.mergeCount = c.mergeCount;
        EXPECT_EQ(AnimalLogic::getStarValue(data), c.stars);
        EXPECT_FLOAT_EQ(AnimalLogic::getNextStarValueExp(data), c.progress);
    }
}

TEST(PalletTest, ParsesHtmlColoursAndFallsBackToWhite) {
    struct Case {
        const char* text;
        engine::Color color;
    };
    // Six hex digits are opaque and eight carry alpha last, so "#ff000080" is red at 128 / 255.
    // Colour names ignore case but must match whole. Five digits, a non-hex digit or a missing #
    // all give white.
    const Case cases[] = {
        {"#67AF63", {0x67 / 255.0f, 0xAF / 255.0f, 0x63 / 255.0f, 1}},
        {"#ff000080", {1, 0, 0, 0x80 / 255.0f}},
        {"red", {1, 0, 0, 1}},
        {"Navy", {0, 0, 0x80 / 255.0f, 1}},
        {"#000000", {0, 0, 0, 1}},
        {"", engine::Color::white()},
        {"#12345", engine::Color::white()},
        {"#GG0000", engine::Color::white()},
        {"67AF63", engine::Color::white()},
        {"reddish", engine::Color::white()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Tumblepaw::Pallet::toColor(c.text), c.color);
    }
}
