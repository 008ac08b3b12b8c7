/*
 * Checks the prize rules without playing a game: how long each one rests after paying, how much
 * gold a score is worth, and what a grant changes. The rest period is read from a stamp in the
 * preference store and the game clock, so the tests edit the stamp or shift the clock rather than
 * wait. Amounts follow the income of the dogs in the database, which the tests replace with boards
 * of known income. Stamps and clock shifts are shared state, so they are cleared or undone between
 * cases.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/AnimalData.hpp"
#include "minigame/MiniGameFixture.hpp"
#include "minigame/MiniGamePrize.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/time/Clock.hpp"
#include "rules/RewardLogic.hpp"

using Tumblepaw::MiniGamePrize;
using Game = MiniGamePrize::Game;

namespace {

class MiniGamePrizeTest : public MiniGameFixture {
protected:
    engine::PreferenceStore& store() { return engine::PreferenceStore::instance(); }
    void clearClocks() {
        for (Game g : kGames) store().deleteKey(MiniGamePrize::key(g));
    }
    // The board earns the sum of these dogs' incomes (levels 1, 2, 3: 1, 2.2, 4.8 a second).
    void boardOf(const std::vector<int>& levels) {
        // Only the dogs are replaced; baskets and other items stay. The new dogs exist as data
        // alone, with no tile or scene node, which is all the income sum needs.
        auto& items = db->boxItemDataList;
        std::erase_if(items,
                      [](const auto& i) { return std::dynamic_pointer_cast<Tumblepaw::AnimalData>(i); });
        for (int level : levels) {
            auto a = std::make_shared<Tumblepaw::AnimalData>();
            a->level = level;
            items.push_back(a);
        }
    }
    static constexpr Game kGames[] = {Game::ROULETTE, Game::GOLD_ROULETTE, Game::DARTS, Game::BALLOON};
};

TEST_F(MiniGamePrizeTest, EachGameRestsFiveMinutesAfterItsOwnPrizeOnly) {
    for (Game won : kGames) {
        SCOPED_TRACE(MiniGamePrize::key(won));
        clearClocks();
        EXPECT_TRUE(MiniGamePrize::isReady(won)) << "never played";
        MiniGamePrize::start(won);
        // One loop covers both halves of the rule: the game that paid must rest, and the other
        // three must stay ready.
        for (Game other : kGames) EXPECT_EQ(MiniGamePrize::isReady(other), other != won);
        EXPECT_DOUBLE_EQ(MiniGamePrize::remaining(won), MiniGamePrize::COOLDOWN);
        EXPECT_EQ(MiniGamePrize::remainingStr(won), "5:00");
        // 300 - 125.5 leaves 174.5 seconds. The text rounds up to 175, hence 2:55, so it doesn't
        // reach 0:00 while the game still rests.
        engine::Clock::addOffsetSeconds(125.5);
        EXPECT_NEAR(MiniGamePrize::remaining(won), 174.5, 1e-6);
        EXPECT_EQ(MiniGamePrize::remainingStr(won), "2:55");
        // Lands right on the end of the cooldown, which already counts as ready.
        engine::Clock::addOffsetSeconds(174.5);
        EXPECT_TRUE(MiniGamePrize::isReady(won));

        // A clock set back never holds the prize for longer than the cooldown.
        MiniGamePrize::start(won);
        // With the clock a day back, the plain difference to the stamp would be 86400 + 300
        // seconds; the answer has to be capped at 300.
        engine::Clock::addOffsetSeconds(-86400);
        EXPECT_DOUBLE_EQ(MiniGamePrize::remaining(won), MiniGamePrize::COOLDOWN);
        engine::Clock::addOffsetSeconds(MiniGamePrize::COOLDOWN);
        EXPECT_TRUE(MiniGamePrize::isReady(won)) << "five minutes, not until the clock is back";
        // Cancels the day's shift: -86400 + 300 + 86100 = 0, so the next game starts from an
        // undisturbed clock.
        engine::Clock::addOffsetSeconds(86400 - MiniGamePrize::COOLDOWN);
    }
}

TEST_F(MiniGamePrizeTest, AnUnreadableStampCountsAsReady) {
    const std::string key = MiniGamePrize::key(Game::DARTS);
    // Text that is no number, digits followed by letters, and a number too large for 64 bits: each
    // has to unlock the game rather than block it or throw.
    for (std::string bad : {"", "soon", "12abc", "99999999999999999999999"}) {
        store().setString(key, bad);
        EXPECT_TRUE(MiniGamePrize::isReady(Game::DARTS)) << bad;
    }
    store().setInt(key, 5);
    EXPECT_TRUE(MiniGamePrize::isReady(Game::DARTS)) << "a stamp of another kind";
}

TEST_F(MiniGamePrizeTest, PrizesAreMinutesOfTheBoardsIncome) {
    struct Case {
        const char* board;
        int playerLevel;
        std::vector<int> dogs;
        double perSecond;
    };
    // A thin board still pays as if one dog of the player's level stood on it.
    for (const Case& c :
         {Case{"level-2 board earning 9.2/s", 2, {1, 1, 2, 3}, 9.0},
          Case{"busy board", 3, {3, 3, 3, 3, 3}, 24.0}, Case{"empty board at level 7", 7, {}, 110.0}}) {
        SCOPED_TRACE(c.board);
        db->playerData->level = c.playerLevel;
        boardOf(c.dogs);
        // The first board earns 1 + 1 + 2.2 + 4.8 = 9 a second and the busy one 5 * 4.8 = 24, both
        // more than a single dog of the player's level. The empty one falls back to the 110 of one
        // level-7 dog.
        const double top = MiniGamePrize::TOP_MINUTES * 60 * c.perSecond;
        EXPECT_NEAR(MiniGamePrize::topPrize(), top, 1e-6);
        struct Prize {
            const char* what;
            double prize, expected;
        };
        // Darts pay score / 100 of the top prize. The balloon pays its size / 5, so 1.5 gives 0.3;
        // just past 5 it has popped and pays the fixed tenth.
        for (Prize p :
             std::vector<Prize>{{"darts 100", MiniGamePrize::dartsPrize(100), top},
                                {"darts 80", MiniGamePrize::dartsPrize(80), 0.8 * top},
                                {"darts 50", MiniGamePrize::dartsPrize(50), 0.5 * top},
                                {"balloon 1.5", MiniGamePrize::balloonPrize(1.5f), 0.3 * top},
                                {"balloon 5", MiniGamePrize::balloonPrize(5), top},
                                {"balloon popped", MiniGamePrize::balloonPrize(5.01f), 0.1 * top}}) {
            // Rounded as the screen writes it (1296 shows, and pays, as 1.3k).
            EXPECT_NEAR(p.prize, p.expected, p.expected * 0.005 + 0.006) << p.what;
            // Rounding a second time must change nothing, so the amount paid is the very amount
            // shown.
            EXPECT_EQ(Tumblepaw::RewardLogic::roundGold(p.prize), p.prize) << p.what;
        }
    }
}

TEST_F(MiniGamePrizeTest, AGrantAddsTheGoldSavesItAndStartsThatGamesClock) {
    const std::string playerKey = Tumblepaw::DatabaseManager::key(Tumblepaw::DatabaseManager::PLAYER_DATA);
    clearClocks();
    // With the saved record gone, finding the key again at the end proves that the grant itself
    // wrote the player's data.
    store().deleteKey(playerKey);
    db->playerData->gold = 10;
    // No frame runs between setting the gold and checking it, so the dogs can't earn in between
    // and 10 + 5.5 can be compared exactly.
    EXPECT_DOUBLE_EQ(MiniGamePrize::grantGold(Game::BALLOON, 5.5), 5.5);
    EXPECT_DOUBLE_EQ(db->playerData->gold, 15.5);
    EXPECT_FALSE(MiniGamePrize::isReady(Game::BALLOON));
    EXPECT_TRUE(MiniGamePrize::isReady(Game::DARTS));
    EXPECT_TRUE(store().hasKey(playerKey));

    clearClocks();
    EXPECT_DOUBLE_EQ(MiniGamePrize::grantGold(Game::DARTS, 0), 0);
    EXPECT_DOUBLE_EQ(db->playerData->gold, 15.5);
    EXPECT_TRUE(MiniGamePrize::isReady(Game::DARTS)) << "nothing won, nothing to wait for";
}

}  // namespace
