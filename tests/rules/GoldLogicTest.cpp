#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "RulesFixture.hpp"
#include "core/BasketData.hpp"
#include "core/BuildingData.hpp"
#include "master/StringMasterManager.hpp"
#include "rules/GoldLogic.hpp"

using Tumblepaw::GoldLogic;

namespace {
class GoldLogicTest : public RulesFixture {};
}  // namespace

TEST(GoldLogicStrTest, RoundsToTwoDecimalsAndPicksTheUnit) {
    struct Case {
        double gold;
        const char* text;
    };
    // An amount is divided by 1000 until it fits a unit, then shown with at most two decimals and
    // no trailing zeros: 1234 becomes 1.234 and shows "1.23k". Rounding can carry into the next
    // unit, as 999999 is 999.999k, rounds to 1000k and shows "1m". After S there is no further
    // unit, so the number itself grows, as in "1000S".
    const Case cases[] = {
        {0, "0"},
        {0.456, "0.46"},
        {0.125, "0.12"},  // halves go to the even neighbour
        {0.375, "0.38"},
        {-0.001, "0"},  // never "-0"
        {999, "999"},
        {999.999, "1k"},  // rounds up to 1000 first; one unit up, not two
        {1000, "1k"},
        {1125, "1.12k"},
        {1234, "1.23k"},
        {1500, "1.5k"},
        {999499, "999.5k"},
        {999999, "1m"},
        {12345678, "12.35m"},
        {2500000000, "2.5b"},
        {4.2e12, "4.2t"},
        {1e15, "1q"},
        {1e18, "1Q"},
        {1e21, "1s"},
        {1e24, "1S"},
        {1e27, "1000S"},
        {1.5e30, "1500000S"},
        {-1500, "-1500"},  // a debt is never shortened
        {-2.345, "-2.35"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        EXPECT_EQ(GoldLogic::getGoldStr(c.gold), c.text);
    }
}

// Amounts follow the player's language: a decimal comma where it writes one.
TEST(GoldLogicStrTest, TheDecimalMarkFollowsTheLanguage) {
    const std::optional<std::string> was = StringMasterManager::language;
    struct Case {
        const char* language;
        const char* text;
    } cases[] = {{"en", "7.33k"}, {"ja", "7.33k"}, {"korean", "7.33k"}, {"de", "7,33k"},
                 {"fr", "7,33k"}, {"es", "7,33k"}, {"it", "7,33k"},     {"pt-BR", "7,33k"}};
    for (const Case& c : cases) {
        StringMasterManager::language = c.language;
        EXPECT_EQ(GoldLogic::getGoldStr(7330), c.text) << c.language;
    }
    StringMasterManager::language = "de";
    EXPECT_EQ(GoldLogic::getGoldStr(12), "12") << "a whole number has no mark";
    StringMasterManager::language = was;
}

TEST(GoldLogicStrTest, UnitsAreNineFactorsOfAThousand) {
    std::vector<std::string> units = GoldLogic::getUnits();
    EXPECT_EQ(units, (std::vector<std::string>{"", "k", "m", "b", "t", "q", "Q", "s", "S"}));
    units[1] = "x";  // a copy: the display is untouched
    EXPECT_EQ(GoldLogic::getGoldStr(1000), "1k");
}

TEST(GoldLogicPriceTest, GrowsByTwentyPointFivePercentPerPurchase) {
    struct Case {
        int count;
        double factor;
    };
    // The growth is taken in single precision: 1.205f is 1.2050000429...
    const Case cases[] = {{1, 1.2050000429}, {2, 1.452025}, {5, 2.541}, {10, 6.455}, {20, 41.66}};
    // The expected factors are powers of 1.205 written with few digits, so the tolerance is
    // relative: 0.02 percent, which is about 0.008 for 41.66.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_NEAR(GoldLogic::makeShopGold(1000.0, c.count) / 1000.0, c.factor, c.factor * 2e-4);
    }
    // Exact on purpose: using the double 1.205 instead of the widened float would change stored
    // and shown prices slightly and fail here.
    EXPECT_EQ(GoldLogic::makeShopGold(1000.0, 1), 1000.0 * static_cast<double>(1.205f));
    // The base price is exact, so a sale returns exactly half of it.
    EXPECT_EQ(GoldLogic::makeShopGold(270.0, 0) * 0.5, 135.0);
    // A damaged negative count never makes a level cheaper.
    EXPECT_EQ(GoldLogic::makeShopGold(270.0, -3), 270.0);
}

TEST(GoldLogicPriceTest, TreasureIsFortyTimesThreeToTheLevelAboveFive) {
    struct Case {
        int level;
        double amount;
    };
    const Case cases[] = {{4, 40.0 / 3}, {5, 40}, {6, 120}, {7, 360}, {10, 9720}, {20, 40 * 14348907.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_NEAR(GoldLogic::makeTreasureBonus(c.level), c.amount, c.amount * 1e-6);
    }
    // Between two levels the bonus grows by the same factor of three, smoothly.
    EXPECT_NEAR(GoldLogic::makeTreasureBonus(5.5f), 40 * std::sqrt(3.0), 1e-4);
}

TEST_F(GoldLogicTest, BoardIncomeCountsAnimalsOnly) {
    EXPECT_EQ(GoldLogic::getEarnGoldSeconds(), 0.0);

    db->boxItemDataList.push_back(std::make_shared<Tumblepaw::BasketData>());
    db->boxItemDataList.push_back(std::make_shared<Tumblepaw::BuildingData>());
    EXPECT_EQ(GoldLogic::getEarnGoldSeconds(), 0.0);

    addAnimal(1);
    addAnimal(2);
    addAnimal(2);
    addAnimal(99);  // no such level: earns nothing rather than failing
    EXPECT_DOUBLE_EQ(GoldLogic::getEarnGoldSeconds(), 1 + 2.5 + 2.5);

    // The rebirth factor of each level enters the board's rate (and what a dog earns); double
    // income doesn't.
    db->userAnimalDataList.push_back(
        std::make_shared<Tumblepaw::PermanentUserAnimalData>(Tumblepaw::PermanentUserAnimalData{2, 2}));
    db->userOptionData->lastDoubleDate = kNow;
    EXPECT_DOUBLE_EQ(GoldLogic::getEarnGoldSeconds(), 1 + 2 * 2.5 * 2);
    Tumblepaw::AnimalData reborn;
    reborn.level = 2;
    EXPECT_EQ(GoldLogic::getRebirthBonus(reborn), 2.0f);
    EXPECT_EQ(GoldLogic::makeGold(reborn), 5.0);
    EXPECT_EQ(GoldLogic::makeGold(*row(2)), 2.5);  // the table's own figure
}

TEST_F(GoldLogicTest, RebirthFactorGrowsByHalfPerRebirthUpToTwentyRebirths) {
    struct Case {
        int rebirthCount;
        float factor;
    };
    const Case cases[] = {{0, 1.0f}, {1, 1.5f}, {3, 2.5f}, {20, 11.0f}, {250, 11.0f}, {-4, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rebirthCount);
        db->userAnimalDataList = {
            std::make_shared<Tumblepaw::PermanentUserAnimalData>(Tumblepaw::PermanentUserAnimalData{3, 7}),
            std::make_shared<Tumblepaw::PermanentUserAnimalData>(
                Tumblepaw::PermanentUserAnimalData{4, c.rebirthCount})};
        EXPECT_FLOAT_EQ(GoldLogic::getRebirthBonus(*row(4)), c.factor);
    }
    EXPECT_EQ(GoldLogic::getRebirthBonus(*row(5)), 1.0f);  // no record for the level
}
