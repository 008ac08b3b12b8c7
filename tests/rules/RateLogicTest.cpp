/*
 * Checks the weighted draws behind drops, shop offers and upgrades. Each draw takes a number
 * between 0 and the table's total weight and walks the entries until their running sum exceeds it.
 * Most tests feed chosen numbers through FedUniform, which makes the borders between entries exact
 * and records the totals, so the weights themselves are checked as well. One test uses the game's
 * own random source and compares frequencies over many draws. The cases where the number equals
 * the total matter throughout, since no entry matches then and a fallback must answer.
 */
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <vector>

#include "RulesFixture.hpp"
#include "platform/math/Random.hpp"
#include "rules/AnimalLogic.hpp"
#include "rules/RateLogic.hpp"

using Tumblepaw::DropType;
using Tumblepaw::RateLogic;

namespace {

// Hands out the given numbers in turn and notes the total each draw was made over.
struct FedUniform {
    // Once these run out, the source returns 0, which picks the first entry with a positive
    // weight.
    std::deque<float> values;
    std::vector<float> totals;
    // The returned function keeps a pointer to this object, so the object must outlive it and must
    // not be moved while it is in use.
    RateLogic::Uniform get() {
        return [this](float total) {
            totals.push_back(total);
            float r = values.empty() ? 0.0f : values.front();
            if (!values.empty()) values.pop_front();
            return r;
        };
    }
};

class RateLogicTest : public RulesFixture {
protected:
    // The levels must exist in the fixture's table; for one that doesn't, row() would put a null
    // pointer in the list.
    RateLogic::MasterList list(std::vector<int> levels) {
        RateLogic::MasterList out;
        for (int l : levels) out.push_back(row(l));
        return out;
    }
};

}  // namespace

TEST(RateLogicDrawTest, FirstEntryWhoseRunningSumExceedsTheNumberWins) {
    const RateLogic::DropTable animalFirst{{DropType::ANIMAL, 100.0f}, {DropType::BASKET, 5.0f}};
    const RateLogic::DropTable treasureFirst{{DropType::TREASURE, 1.0f}, {DropType::BASKET, 1.0f}};
    // Adding the -3 as it stands would bring the running sum to -1 after the last entry, and
    // nothing could win. Skipped weights leave a sum of 2, so 0 already hits the last entry.
    const RateLogic::DropTable withDeadWeights{
        {DropType::TREASURE, 0.0f}, {DropType::BASKET, -3.0f}, {DropType::SPANW_LEVEL, 2.0f}};
    struct Case {
        const RateLogic::DropTable* table;
        float r;
        DropType expected;
    };
    const RateLogic::DropTable empty;
    // For treasureFirst the running sums are 1 and 2: 1.0 isn't below 1 but is below 2, so the
    // basket wins. At 2.0 nothing is hit and ANIMAL comes back, though that table doesn't contain
    // it.
    const Case cases[] = {
        {&animalFirst, 0.0f, DropType::ANIMAL},
        {&animalFirst, 99.99f, DropType::ANIMAL},
        {&animalFirst, 100.0f, DropType::BASKET},  // 100 < 105 but not 100 < 100
        {&animalFirst, 104.99f, DropType::BASKET},
        {&animalFirst, 105.0f, DropType::ANIMAL},  // the total itself hits nothing
        {&treasureFirst, 0.0f, DropType::TREASURE},
        {&treasureFirst, 1.0f, DropType::BASKET},
        {&treasureFirst, 2.0f, DropType::ANIMAL},
        {&withDeadWeights, 0.0f, DropType::SPANW_LEVEL},  // zero and negative weights never win
        {&withDeadWeights, 2.0f, DropType::ANIMAL},
        {&empty, 0.0f, DropType::ANIMAL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(RateLogic::gachaDropType(*c.table, c.r), c.expected);
    }
    // Zero and negative weights are left out of the total too, so the range drawn from matches the
    // running sums.
    EXPECT_EQ(RateLogic::totalWeight(withDeadWeights), 2.0f);
    EXPECT_EQ(RateLogic::gachaDropType(empty), DropType::ANIMAL);

    // A level weighs 1 / level², so the running sums are 0.25 and about 0.361. The number 0.25
    // already belongs to level 3, and the total falls back to level 1, which the table doesn't
    // hold.
    const RateLogic::LevelTable levels{{2, RateLogic::levelWeight(2)}, {3, RateLogic::levelWeight(3)}};
    const float total = RateLogic::totalWeight(levels);
    EXPECT_EQ(RateLogic::levelWeight(2), 0.25f);
    EXPECT_EQ(RateLogic::gachaAnimalLevel(levels, 0.0f), 2);
    EXPECT_EQ(RateLogic::gachaAnimalLevel(levels, 0.25f), 3);
    EXPECT_EQ(RateLogic::gachaAnimalLevel(levels, total), 1);
    EXPECT_EQ(RateLogic::gachaAnimalLevel({}), 1);
}

TEST_F(RateLogicTest, DropTypeWeightsFollowLevelGiftRateAndSpawnBonus) {
    struct Case {
        const char* name;
        int playerLevel;
        int giftRateFree;    // running window
        int spawnLevelFree;  // running window
        std::vector<float> fed;
        DropType expected;
        std::vector<float> totals;
    };
    // The weights are 100 for an animal, and 5, 0.5 and 0.5 for basket, treasure and tool basket,
    // each of these three times the gift rate. Rate 1 gives 106 with borders at 100, 105 and
    // 105.5; rate 10 gives 160 with borders at 100, 150 and 155. A tool basket makes a second draw
    // over 1 to choose the tool, unless the spawn bonus is running: then nothing is left to choose
    // and an animal comes. The tutorial leaves animals alone with a total of 100.
    const Case cases[] = {
        {"tutorial: animals only", 5, 9, 0, {99.99f}, DropType::ANIMAL, {100.0f}},
        {"tutorial: the total hits nothing", 5, 0, 0, {100.0f}, DropType::ANIMAL, {100.0f}},
        {"plain animal", 6, 0, 0, {99.99f}, DropType::ANIMAL, {106.0f}},
        {"gift basket from 100", 6, 0, 0, {100.0f}, DropType::BASKET, {106.0f}},
        {"treasure", 6, 0, 0, {105.0f}, DropType::TREASURE, {106.0f}},
        {"tool basket", 6, 0, 0, {105.5f, 0.0f}, DropType::SPANW_LEVEL, {106.0f, 1.0f}},
        {"tool basket draw at its total", 6, 0, 0, {105.5f, 1.0f}, DropType::ANIMAL, {106.0f, 1.0f}},
        {"tool basket while the bonus runs", 8, 0, 1, {105.5f}, DropType::ANIMAL, {106.0f}},
        {"gift rate 10", 6, 9, 0, {150.0f}, DropType::TREASURE, {160.0f}},
        {"gift rate 10 basket", 6, 9, 0, {149.99f}, DropType::BASKET, {160.0f}},
        {"gift rate capped at 10", 6, 40, 0, {155.0f, 0.5f}, DropType::SPANW_LEVEL, {160.0f, 1.0f}},
        {"drop total", 6, 0, 0, {106.0f}, DropType::ANIMAL, {106.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every input is set again for each case, since all of them share one set of records.
        setPlayerLevel(c.playerLevel);
        db->userOptionData->giftRateFree = c.giftRateFree;
        db->userOptionData->giftRateFreeDate = kNow;
        db->userOptionData->spawnLevelFree = c.spawnLevelFree;
        db->userOptionData->spawnLevelFreeDate = kNow;
        FedUniform fed{{c.fed.begin(), c.fed.end()}, {}};
        EXPECT_EQ(RateLogic::getDropType(fed.get()), c.expected);
        // Comparing the whole list also checks how many draws were made, so a needless second draw
        // fails.
        EXPECT_EQ(fed.totals, c.totals);
    }
}

TEST_F(RateLogicTest, DropChancesWithTheGameRandomSource) {
    setPlayerLevel(6);
    db->userOptionData->giftRateFree = 9;
    db->userOptionData->giftRateFreeDate = kNow;
    // A fixed seed makes the counts below the same on each run, so the tolerances can't fail by
    // chance now and then.
    engine::Random::seed(7);
    std::map<DropType, int> seen;
    const int n = 40000;
    for (int i = 0; i < n; ++i) ++seen[RateLogic::getDropType()];
    EXPECT_EQ(seen.size(), 4u);  // never DOUBLE_MODE
    // Gift rate 1 + 9 = 10 gives a total of 160: 100 / 160 = 0.625, 50 / 160 = 0.3125 and 5 / 160
    // = 0.03125 for each of the two rare types.
    EXPECT_NEAR(seen[DropType::ANIMAL] / double(n), 0.625, 0.01);
    EXPECT_NEAR(seen[DropType::BASKET] / double(n), 0.3125, 0.01);
    EXPECT_NEAR(seen[DropType::TREASURE] / double(n), 0.03125, 0.004);
    EXPECT_NEAR(seen[DropType::SPANW_LEVEL] / double(n), 0.03125, 0.004);

    std::map<int, int> levels;
    for (int i = 0; i < n; ++i) ++levels[RateLogic::selectAnimalMaster(list({2, 3, 4}))->level];
    // The weights 0.25, 0.1111 and 0.0625 add up to 0.4236; level 2 gets 0.25 / 0.4236 = 0.590,
    // and the others follow the same way.
    EXPECT_NEAR(levels[2] / double(n), 0.590, 0.01);
    EXPECT_NEAR(levels[3] / double(n), 0.262, 0.01);
    EXPECT_NEAR(levels[4] / double(n), 0.148, 0.01);
}

TEST_F(RateLogicTest, SelectAnimalMasterDrawsByInverseSquareOfTheLevel) {
    const RateLogic::MasterList shop = list({2, 3, 4});
    const float total = 0.25f + 1.0f / 9 + 0.0625f;
    struct Case {
        float r;
        int expected;
    };
    // The total hits nothing; the most common level stands in for the missing level 1.
    const Case cases[] = {{0.0f, 2}, {0.2499f, 2}, {0.25f, 3}, {0.3611f, 3}, {0.3612f, 4}, {total, 2}};
    // The running sums are 0.25, 0.3611 and 0.4236, so 0.3611 and 0.3612 lie on either side of the
    // border between levels 3 and 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        FedUniform fed{{c.r}, {}};
        auto picked = RateLogic::selectAnimalMaster(shop, fed.get());
        ASSERT_NE(picked, nullptr);
        EXPECT_EQ(picked, row(c.expected));  // the table's own row, not a copy
        EXPECT_FLOAT_EQ(fed.totals.at(0), total);
    }
    EXPECT_EQ(RateLogic::selectAnimalMaster({}), nullptr);
}

TEST_F(RateLogicTest, UpgradeDrawsOnlyHigherLevels) {
    const RateLogic::MasterList shop = list({2, 3, 4});
    struct Case {
        int from;
        float r;
        int expected;  // 0: none
        bool canUpgrade;
    };
    // Levels up to `from` are dropped before weighing. From 2, levels 3 and 4 remain with sums 1/9
    // and 1/9 + 0.0625, so a draw of 1/9 gives 4.
    const Case cases[] = {
        {1, 0.0f, 2, true},
        {2, 0.0f, 3, true},
        {2, 1.0f / 9, 4, true},
        {2, 1.0f / 9 + 0.0625f, 3, true},  // the total: the lowest higher level stands in
        {3, 0.0f, 4, false},               // one higher level is not enough to offer it
        {4, 0.0f, 0, false},
        {9, 0.0f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        FedUniform fed{{c.r}, {}};
        auto picked = RateLogic::selectAnimalMaster(shop, *row(c.from), fed.get());
        EXPECT_EQ(picked ? picked->level : 0, c.expected);
        // Checked apart from the draw because they disagree on purpose at level 3: a draw still
        // finds level 4, but an upgrade is offered only with at least two higher levels to choose
        // from.
        EXPECT_EQ(RateLogic::canUpgrade(shop, *row(c.from)), c.canUpgrade);
    }
}
