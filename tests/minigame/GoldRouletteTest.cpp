/*
 * Plays the gold roulette screen and checks when its reels stop, what they hold and what is paid
 * out. A game runs from showGame through the Stop button, the gold reel, the multiplier reel and
 * the result panel to close, which hands the final gold to the callback. The gold in hit times the
 * percent in hitOption, rounded, is the prize, and a watched video doubles it once. Time moves
 * only when a test steps the harness, so play, stop, wait and close must come in that order.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "minigame/GoldRouletteManager.hpp"
#include "minigame/MiniGamePrize.hpp"
#include "platform/layout/LayoutLoader.hpp"
#include "platform/math/Random.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "rules/GoldLogic.hpp"
#include "rules/RewardLogic.hpp"
#include "ui/DialogTestFixture.hpp"

using namespace Tumblepaw;
using MiniGame::GoldRouletteManager;

namespace {

class GoldRouletteTest : public DialogTestFixture {
protected:
    GoldRouletteManager* game = nullptr;
    // One entry for each closed game. It grows over a test that plays several games, so such a
    // test looks at the last entry.
    std::vector<double> results;

    void SetUp() override {
        DialogTestFixture::SetUp();
        db->playerData->level = 12;
        game = instantiateScreen<GoldRouletteManager>("Templates/ForMiniGame/GoldRoulette");
        ASSERT_NE(game, nullptr);
        h.step();
    }
    void play() {
        game->showGame([this](const GoldRouletteManager::Result& r) { results.push_back(r.gold); });
    }
    engine::SceneNode* part(const std::string& path) { return game->node()->find(path); }
    std::string text(const std::string& path) { return part(path)->getComponent<engine::Text>()->text; }
    engine::SceneNode* upgradeButton() {
        return part("ResultCanvas/Wrapper/ResultFrame/ButtonWrapper/UpgradeButton");
    }
    // Leaves the game with the result panel open and the prize not yet handed over. The reels are
    // finished a little after 1.2 s and the panel follows a second later, so 2.5 s is enough for
    // both. It returns void because gtest's ASSERT macros need that.
    void playToResult() {
        play();
        h.step(7);
        tap(part("Canvas/StopButton"));
        h.advance(2.5);
        ASSERT_TRUE(game->hasFinished);
        ASSERT_TRUE(shown(part("ResultCanvas/Wrapper")));
    }
};

TEST_F(GoldRouletteTest, TheReelsStopOnTheFirstTicksAfterTheirTimes) {
    play();
    EXPECT_TRUE(part("Canvas/StopButton")->getComponent<engine::Button>()->interactable);
    EXPECT_FALSE(shown(part("ResultCanvas/Wrapper")));
    h.step(23, 0.01f);
    // The handler is called directly and no frame is stepped before the loop below, so the loop
    // sees every frame from the press on.
    game->onClickButton(part("Canvas/StopButton"));
    EXPECT_FALSE(part("Canvas/StopButton")->getComponent<engine::Button>()->interactable);

    // Watch every tick: what had stopped and how long Stop had been down.
    struct Tick {
        float stopTime;
        bool gold, option, finished;
    };
    std::vector<Tick> ticks;
    for (int i = 0; i < 200 && !game->hasFinished; ++i) {
        h.step(1, 0.01f);
        // The tick timer reads zero on a frame where a tick has just happened. Other frames are
        // skipped, because the reels change state on ticks and not exactly at the set times.
        if (game->_time == 0)
            ticks.push_back({game->_stopTime, bool(game->hit), bool(game->hitOption), game->hasFinished});
    }
    ASSERT_TRUE(game->hasFinished);
    // Index of the first tick strictly later than t, or ticks.size() if there is none, which the
    // ASSERT_LT below turns into a failure.
    auto firstAfter = [&](float t) {
        for (size_t i = 0; i < ticks.size(); ++i)
            if (ticks[i].stopTime > t) return i;
        return ticks.size();
    };
    // Pairs each time with a pointer to the Tick member that must flip there, so one loop checks
    // the gold reel, the multiplier reel and the end of the game.
    const struct {
        float after;
        bool Tick::*flag;
    } stops[] = {{0.5f, &Tick::gold}, {1.0f, &Tick::option}, {1.2f, &Tick::finished}};
    for (const auto& s : stops) {
        SCOPED_TRACE(s.after);
        const size_t first = firstAfter(s.after);
        ASSERT_LT(first, ticks.size());
        // The flag must be set on the first tick past its time and still be clear on the tick
        // before. With ticks at 0.45 and 0.55, say, the gold would have to be open at 0.45 and
        // fixed at 0.55, so stopping early fails as well as stopping late.
        EXPECT_TRUE(ticks[first].*s.flag);
        if (first > 0) {
            EXPECT_FALSE(ticks[first - 1].*s.flag);
        }
    }
    // The reels read what they stopped on.
    EXPECT_EQ(text("Canvas/Stage/Box01/Text"), GoldLogic::getGoldStr(game->hit->gold));
    char want[16];
    // One decimal even for whole multipliers, so 3 reads "x3.0" and 0.5 reads "x0.5".
    std::snprintf(want, sizeof want, "x%.1f", game->hitOption->percent);
    EXPECT_EQ(text("Canvas/Stage/Box02/Text"), want);
    EXPECT_FALSE(shown(part("ResultCanvas/Wrapper"))) << "the result waits a second";
    h.advance(1.05, 0.01f);
    EXPECT_TRUE(shown(part("ResultCanvas/Wrapper")));
}

TEST_F(GoldRouletteTest, TheReelsHoldFiveOfEachMultiplierAndOneToFiveMinutesOfIncome) {
    for (int level : {12, 2, 1}) {
        SCOPED_TRACE(level);
        db->playerData->level = level;
        // Read again after each change of level, because the bounds below are multiples of the
        // current income.
        const double perMinute = RewardLogic::incomePerSecond() * 60;
        ASSERT_GT(perMinute, 0);
        game->createItemsGold();
        ASSERT_EQ(game->itemList.size(), 20u);
        std::map<float, int> counts;
        for (const auto& o : game->itemOptionList) counts[o.percent] += 1;
        // The exact float keys are fine here, since 0.5, 1, 2 and 3 all have exact binary forms.
        EXPECT_EQ(counts, (std::map<float, int>{{0.5f, 5}, {1.0f, 5}, {2.0f, 5}, {3.0f, 5}}));
        // Filling the reels ten more times puts many more amounts through the range check than one
        // reel of 20 would.
        for (int round = 0; round < 10; ++round) {
            game->createItemsGold();
            for (const auto& item : game->itemList) {
                // The amounts are rounded for display, so they may lie slightly outside the exact
                // range. The slack is 0.5 percent below and 0.1 percent above.
                EXPECT_GE(item.gold, perMinute * Tumblepaw::MiniGamePrize::REEL_MIN_MINUTES * 0.995)
                    << item.gold;
                EXPECT_LE(item.gold, perMinute * Tumblepaw::MiniGamePrize::REEL_MAX_MINUTES * 1.001)
                    << item.gold;
                // Rounding an amount again must change nothing, which shows that the item already
                // holds the rounded value and not a finer one behind the label.
                EXPECT_EQ(RewardLogic::roundGold(item.gold), item.gold) << "the reel shows what it holds";
            }
        }
    }
}

TEST_F(GoldRouletteTest, ThePrizeIsWhatTheReelsShowAndAVideoDoublesItOnce) {
    playToResult();
    // The reels still read what they stopped on: gold times multiplier is the win, whole.
    EXPECT_EQ(text("Canvas/Stage/Box01/Text"), GoldLogic::getGoldStr(game->hit->gold));
    // Worked out from the two reels independently of the game: 100 gold at x2.0 would give 200,
    // and 400 after the video.
    const double prize = RewardLogic::roundGold(game->hit->gold * game->hitOption->percent);
    // Within what the display's two decimals round away.
    EXPECT_NEAR(prize, game->hit->gold * game->hitOption->percent, 0.005 * prize);
    EXPECT_DOUBLE_EQ(game->prize, prize);
    const std::string label = "ResultCanvas/Wrapper/ResultFrame/PrizeWrapper/PrizeLabel";
    EXPECT_EQ(text(label), "You win " + GoldLogic::getGoldStr(prize));

    // The outcome has to be set before the tap, which is what asks for the video.
    videoEnds(engine::RewardOutcome::Watched);
    tap(upgradeButton());
    h.advance(0.15);
    EXPECT_DOUBLE_EQ(game->prize, 2 * prize);
    EXPECT_EQ(text(label), "You win " + GoldLogic::getGoldStr(2 * prize));
    EXPECT_FALSE(upgradeButton()->getComponent<engine::Button>()->interactable);
    EXPECT_EQ(db->userConfigData->rewardCount, 1);
    // Calling the handler directly goes past the disabled button, so the handler itself has to
    // refuse. The unchanged rewardCount shows that no second video was counted.
    game->onClickButton(upgradeButton());  // a second press can't double again, nor ask for a video
    h.advance(0.15);
    EXPECT_DOUBLE_EQ(game->prize, 2 * prize);
    EXPECT_EQ(db->userConfigData->rewardCount, 1);

    tap(part("ResultCanvas/Wrapper/ResultFrame/ButtonWrapper/CloseButton"));
    EXPECT_FALSE(shown(part("Canvas")));
    EXPECT_FALSE(shown(part("ResultCanvas")));
    // Comparing the whole vector checks two things: closing reports the doubled prize, and it
    // reports it once.
    EXPECT_EQ(results, std::vector<double>{2 * prize});
}

TEST_F(GoldRouletteTest, WithoutAWatchedVideoThePrizeStays) {
    struct Case {
        engine::RewardOutcome outcome;
        bool errorShown;
    } cases[] = {{engine::RewardOutcome::NotLoaded, true}, {engine::RewardOutcome::ClosedEarly, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        // The error dialog from the first case would otherwise still be open and make the second
        // look as if it had shown one. The canvas may not exist yet on the first pass.
        if (dialogs->dialogCanvas) dialogs->dialogCanvas->child(0)->setActive(false);
        playToResult();
        const double prize = game->prize;
        videoEnds(c.outcome);
        tap(upgradeButton());
        h.advance(0.15);
        EXPECT_DOUBLE_EQ(game->prize, prize);
        // The offer stays open after a failed video, so the player can try again.
        EXPECT_TRUE(upgradeButton()->getComponent<engine::Button>()->interactable);
        EXPECT_EQ(dialogs->dialogCanvas && shown(dialogs->dialogCanvas->child(0)), c.errorShown);
        game->close();
        EXPECT_DOUBLE_EQ(results.back(), prize);
    }
    EXPECT_EQ(db->userConfigData->rewardCount, 0);
}

TEST_F(GoldRouletteTest, ASecondGameStartsBothReelsAfresh) {
    playToResult();
    game->close();
    play();
    // Checked before any frame is stepped, so these values come from showGame itself and not from
    // the reels running on.
    EXPECT_FALSE(game->hit);
    EXPECT_FALSE(game->hitOption);
    EXPECT_EQ(game->_index, 0);
    EXPECT_EQ(game->_indexOption, 0);
    EXPECT_EQ(game->prize, 0);
    EXPECT_FALSE(shown(part("ResultCanvas/Wrapper")));
    h.advance(0.5);
    // A multiplier reel still marked as stopped from the first game would keep its index at 0.
    EXPECT_GT(game->_indexOption, 0) << "the multiplier reel runs again";
}

}  // namespace

// The result's banner says "Jackpot!" on the top multiplier only, whatever the gold reel shows.
TEST_F(GoldRouletteTest, OnlyTheTopMultiplierIsAJackpot) {
    for (float percent : GoldRouletteManager::MULTIPLIERS) {
        SCOPED_TRACE(percent);
        play();
        // Every entry gets the same multiplier after showGame has filled the reel, so the result
        // is known wherever it stops. Doing this before play() would be undone by the refill.
        for (auto& o : game->itemOptionList) o.percent = percent;
        h.step(7);
        tap(part("Canvas/StopButton"));
        h.advance(2.5);
        ASSERT_TRUE(shown(part("ResultCanvas/Wrapper")));
        // The top multiplier is taken as the last entry of MULTIPLIERS, so the array has to keep
        // its largest value at the end.
        const bool top =
            percent == GoldRouletteManager::MULTIPLIERS[std::size(GoldRouletteManager::MULTIPLIERS) - 1];
        EXPECT_EQ(text("ResultCanvas/Wrapper/ResultFrame/Title/Label"), top ? "Jackpot!" : "Nice spin!");
        // The game is closed and a frame stepped, so that the next multiplier starts from a closed
        // screen.
        tap(part("ResultCanvas/Wrapper/ResultFrame/ButtonWrapper/CloseButton"));
        h.step();
    }
}
