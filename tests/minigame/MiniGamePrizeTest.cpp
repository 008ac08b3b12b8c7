#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "minigame/MiniGameFixture.hpp"
#include "minigame/MiniGamePrize.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/time/Clock.hpp"
#include "rules/GoldLogic.hpp"

using Tumblepaw::MiniGamePrize;

namespace {

class MiniGamePrizeTest : public MiniGameFixture {
protected:
    engine::PreferenceStore& store() { return engine::PreferenceStore::instance(); }
};

TEST_F(MiniGamePrizeTest, OnePrizeEveryTenMinutesOfDeviceTime) {
    store().deleteKey(MiniGamePrize::KEY);
    EXPECT_TRUE(MiniGamePrize::isReady()) << "never played";

    MiniGamePrize::start();
    EXPECT_DOUBLE_EQ(MiniGamePrize::remaining(), MiniGamePrize::COOLDOWN);
    EXPECT_EQ(MiniGamePrize::remainingStr(), "10:00");
    engine::Clock::addOffsetSeconds(125.5);
    EXPECT_NEAR(MiniGamePrize::remaining(), 474.5, 1e-6);
    EXPECT_EQ(MiniGamePrize::remainingStr(), "7:55");
    engine::Clock::addOffsetSeconds(474.5);
    EXPECT_TRUE(MiniGamePrize::isReady());

    // A clock set back never holds the prize for longer than the cooldown.
    MiniGamePrize::start();
    engine::Clock::addOffsetSeconds(-86400);
    EXPECT_DOUBLE_EQ(MiniGamePrize::remaining(), MiniGamePrize::COOLDOWN);
}

TEST_F(MiniGamePrizeTest, AnUnreadableStampCountsAsReady) {
    for (std::string bad : {"", "soon", "12abc", "99999999999999999999999"}) {
        store().setString(MiniGamePrize::KEY, bad);
        EXPECT_TRUE(MiniGamePrize::isReady()) << bad;
    }
    store().setInt(MiniGamePrize::KEY, 5);
    EXPECT_TRUE(MiniGamePrize::isReady()) << "a stamp of another kind";
}

TEST_F(MiniGamePrizeTest, PrizesAreSharesOfTheTreasureBonusOfThePlayersLevel) {
    db->playerData->level = 7;
    const double B = Tumblepaw::GoldLogic::makeTreasureBonus(7);
    ASSERT_NEAR(B, 360, 1e-3);
    struct Case {
        const char* what;
        double prize, expected;
    };
    for (Case c : std::vector<Case>{{"darts 100", MiniGamePrize::dartsPrize(100), 0.5 * B},
                                    {"darts 80", MiniGamePrize::dartsPrize(80), 0.4 * B},
                                    {"darts 50", MiniGamePrize::dartsPrize(50), 0.25 * B},
                                    {"balloon 1.5", MiniGamePrize::balloonPrize(1.5f), 0.15 * B},
                                    {"balloon 5", MiniGamePrize::balloonPrize(5), 0.5 * B},
                                    {"balloon popped", MiniGamePrize::balloonPrize(5.01f), 0.05 * B}})
        EXPECT_NEAR(c.prize, c.expected, 1e-6) << c.what;
}

TEST_F(MiniGamePrizeTest, AGrantAddsTheGoldSavesItAndStartsTheClock) {
    const std::string playerKey = Tumblepaw::DatabaseManager::key(Tumblepaw::DatabaseManager::PLAYER_DATA);
    store().deleteKey(MiniGamePrize::KEY);
    store().deleteKey(playerKey);
    db->playerData->gold = 10;
    EXPECT_DOUBLE_EQ(MiniGamePrize::grantGold(5.5), 5.5);
    EXPECT_DOUBLE_EQ(db->playerData->gold, 15.5);
    EXPECT_FALSE(MiniGamePrize::isReady());
    EXPECT_TRUE(store().hasKey(playerKey));

    store().deleteKey(MiniGamePrize::KEY);
    EXPECT_DOUBLE_EQ(MiniGamePrize::grantGold(0), 0);
    EXPECT_DOUBLE_EQ(db->playerData->gold, 15.5);
    EXPECT_TRUE(MiniGamePrize::isReady()) << "nothing won, nothing to wait for";
}

}  // namespace
