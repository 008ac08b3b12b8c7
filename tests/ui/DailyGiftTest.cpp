/*
 * Runs the daily gift calendar through its rules, its screen and its way of opening by itself.
 * Time passes by adding offsets to the game clock, and room on the board is made or taken by
 * changing tile types. The rule tests call DailyGiftLogic directly, the screen tests press the
 * canvas's buttons, and both then read the streak day, gold and baskets from the database. The
 * opening tests start several games on one save folder, so a claim or an offer has to survive in
 * the save.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/MapManager.hpp"
#include "core/BasketData.hpp"
#include "core/DatabaseManager.hpp"
#include "core/SaveWrapper.hpp"
#include "game/DebugManager.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/time/Clock.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/KeyboardShortcuts.hpp"
#include "reliability/ReliabilitySupport.hpp"
#include "rules/AnimalLogic.hpp"
#include "rules/RewardLogic.hpp"
#include "rules/ToolLogic.hpp"
#include "support/GameHarness.hpp"
#include "ui/BascketOpenCanvas.hpp"
#include "ui/DailyGiftCanvas.hpp"
#include "ui/DailyGiftLogic.hpp"
#include "ui/RewardGranter.hpp"

using namespace Tumblepaw;
using UIModule::BascketOpenCanvas;
using UIModule::DailyGiftCanvas;

namespace {

// Other items and baskets of other types are passed over, so the count is of ANIMAL baskets alone.
// Tests compare it before and after a claim, as the board may hold some already.
int giftBaskets() {
    int n = 0;
    for (const auto& item : DatabaseManager::i()->boxItemDataList)
        if (auto b = std::dynamic_pointer_cast<BasketData>(item); b && b->basketType == BasketType::ANIMAL)
            ++n;
    return n;
}

// Changes the first n dog tiles to empty ones, or fewer if there aren't that many. Only the tile
// type changes: the item records stay, so giftBaskets() isn't lowered by it.
void freeTiles(int n) {
    for (auto& ref : MapManager::i()->boxObjectList)
        if (auto box = MapManager::getBoxData(ref.get()); n > 0 && box && box->boxType == BoxType::ANIMAL) {
            box->boxType = BoxType::BLANK;
            --n;
        }
}

class DailyGiftTest : public ::testing::Test {
protected:
    GameHarness h;
    DatabaseManager* db = nullptr;
    DailyGiftCanvas* canvas = nullptr;

    // A failed ASSERT here makes gtest skip the test body, so the tests can use db and canvas
    // without checking them.
    void SetUp() override {
        ASSERT_TRUE(h.start()) << h.error();
        h.step(2);
        db = DatabaseManager::i();
        canvas = h.scene().findObjectOfType<DailyGiftCanvas>(true);
        ASSERT_NE(canvas, nullptr);
        freeTiles(6);  // room for every day's baskets
    }
    // A save without a gift record counts as day 0, before the first gift.
    int streakDay() { return db->dailyGiftData ? db->dailyGiftData->day : 0; }
    engine::SceneNode* part(const std::string& path) { return canvas->node()->find(path); }
    std::string message() { return part("Wrapper/Panel/Message")->getComponent<engine::Text>()->text; }
};

TEST_F(DailyGiftTest, OneClaimADayRunsTheWeekAndAMissedDayStartsItAgain) {
    struct Step {
        const char* what;
        double seconds;  // the clock moves this much first
        bool claims;
        int day;  // the streak day after the step
    };
    // What counts is the calendar date, not 24 hours. From 20:00 the third row reaches 22:00 and
    // is refused. The fourth reaches 10:00 the next morning and pays, only 14 hours after the
    // first claim. Two days at once skip a date, so the streak falls back to day 1.
    const std::vector<Step> steps{
        {"first claim", 0, true, 1},
        {"again the same day", 0, false, 1},
        {"later that day", 2 * 3600, false, 1},  // the harness starts at 20:00
        {"the next morning", 12 * 3600, true, 2},
        {"day 3", 86400, true, 3},
        {"day 4", 86400, true, 4},
        {"day 5", 86400, true, 5},
        {"day 6", 86400, true, 6},
        {"day 7", 86400, true, 7},
        {"after the seventh, the first again", 86400, true, 1},
        {"a day missed", 2 * 86400, true, 1},
        {"day 2 of the new streak", 86400, true, 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // Offsets add up, so a row's time is counted from the row before and the order of the rows
        // matters.
        engine::Clock::addOffsetSeconds(s.seconds);
        // Day 6 gives three baskets, the most of the week, so three free tiles are enough for any
        // row.
        freeTiles(3);
        // Asked before the claim, which moves the streak on. It is compared only in rows that pay,
        // where it must name the day just claimed.
        const int next = DailyGiftLogic::getNextDay();
        EXPECT_EQ(DailyGiftLogic::claim(), s.claims);
        EXPECT_EQ(streakDay(), s.day);
        if (s.claims) {
            EXPECT_EQ(next, s.day);
        }
        EXPECT_FALSE(DailyGiftLogic::canClaim()) << "one claim a day";
    }
}

TEST_F(DailyGiftTest, TheClockSetBackGivesNothingAndALongJumpGivesOneGiftOfDayOne) {
    ASSERT_TRUE(DailyGiftLogic::claim());
    engine::Clock::addOffsetSeconds(86400);
    ASSERT_TRUE(DailyGiftLogic::claim());
    ASSERT_EQ(streakDay(), 2);
    struct Step {
        const char* what;
        double seconds;
        bool claims;
        int day;
    };
    // With the first claim on date D, the second is on D+1. The rows then visit D, D-30, D and
    // D+40. None of the first three is later than the last claim, so nothing is paid and the
    // streak stays at 2. D+40 is 39 days after it, which pays one gift and starts again at day 1.
    for (const Step& s :
         {Step{"set back a day", -86400, false, 2}, Step{"set back a month", -30 * 86400, false, 2},
          Step{"back to the claim's day", 30 * 86400, false, 2}, Step{"40 days ahead", 40 * 86400, true, 1},
          Step{"still that day", 60, false, 1}}) {
        SCOPED_TRACE(s.what);
        engine::Clock::addOffsetSeconds(s.seconds);
        EXPECT_EQ(DailyGiftLogic::claim(), s.claims);
        EXPECT_EQ(streakDay(), s.day);
    }
}

TEST_F(DailyGiftTest, EachDayPaysItsMinutesOfIncomeBasketsAndTheLastDayADoubleWindow) {
    struct Day {
        int day;
        double minutes;
        int baskets;
        bool doubleMode;
    };
    // Gold falls on the odd days and baskets on the even ones. The clock moves one day at the end
    // of a round, so the rounds must stay in the order of the week.
    for (const Day& d : {Day{1, 3, 0, false}, Day{2, 0, 1, false}, Day{3, 5, 0, false}, Day{4, 0, 2, false},
                         Day{5, 10, 0, false}, Day{6, 0, 3, false}, Day{7, 20, 0, true}}) {
        SCOPED_TRACE(d.day);
        ASSERT_EQ(DailyGiftLogic::getNextDay(), d.day);
        // Worked out before the claim, from the income the player has at that moment.
        const double gold = db->playerData->gold, expected = RewardLogic::goldForMinutes(d.minutes);
        const int baskets = giftBaskets();
        freeTiles(3);
        ASSERT_TRUE(DailyGiftLogic::claim());
        // Allows 1% either way. The small constant keeps the tolerance above 0 on basket days,
        // where no gold is expected.
        EXPECT_NEAR(db->playerData->gold - gold, expected, expected * 0.01 + 1e-9);
        EXPECT_EQ(giftBaskets() - baskets, d.baskets);
        // Checked in every round, so a double window opened on an earlier day would be caught too.
        EXPECT_EQ(ToolLogic::isDoubleMode(), d.doubleMode);
        engine::Clock::addOffsetSeconds(86400);
    }
    // Older saves have no calendar: they start a fresh one.
    db->dailyGiftData = nullptr;
    EXPECT_TRUE(DailyGiftLogic::canClaim());
    EXPECT_EQ(DailyGiftLogic::getNextDay(), 1);
}

// A basket day on a full board is claimed all the same: the baskets wait for free tiles, the
// streak goes on, and a restart drops what still waits.
TEST_F(DailyGiftTest, BasketDaysOnAFullBoardAreHeldAndKeepTheStreak) {
    ASSERT_TRUE(DailyGiftLogic::claim());  // day 1: gold
    engine::Clock::addOffsetSeconds(86400);
    // Marks the empty tiles as taken without adding any items, so the board is full but the basket
    // count stays as it was.
    for (auto& ref : MapManager::i()->boxObjectList)
        if (auto box = MapManager::getBoxData(ref.get()); box && box->boxType == BoxType::BLANK)
            box->boxType = BoxType::ANIMAL;
    // Shown after the board is filled, so that its message is drawn for a full board.
    canvas->show();
    const int baskets = giftBaskets();
    engine::Button* claim = part("Wrapper/Panel/ClaimButton")->getComponent<engine::Button>();
    EXPECT_TRUE(claim->interactable);
    EXPECT_EQ(message(), "No room now: the baskets wait for a free tile");
    canvas->onClickButton(part("Wrapper/Panel/ClaimButton"));
    EXPECT_EQ(streakDay(), 2);
    // Day 2 gives one basket, which is held while the streak has already moved on to 2.
    EXPECT_EQ(UIModule::RewardGranter::heldBaskets(), 1);
    h.step(2);
    EXPECT_EQ(giftBaskets(), baskets) << "no tile yet";

    // The next day's gift follows on: no missed day.
    engine::Clock::addOffsetSeconds(86400);
    EXPECT_FALSE(DailyGiftLogic::isStreakBroken());
    EXPECT_EQ(DailyGiftLogic::getNextDay(), 3);

    // A single free tile and a single step are enough: the waiting basket is placed without
    // another claim.
    freeTiles(1);
    h.step();
    EXPECT_EQ(giftBaskets(), baskets + 1);
    EXPECT_EQ(UIModule::RewardGranter::heldBaskets(), 0);

    // True although there is no room: being held counts as granted.
    ASSERT_TRUE(UIModule::RewardGranter::grantBaskets(2));  // the board is full again
    EXPECT_EQ(UIModule::RewardGranter::heldBaskets(), 2);
    h.scene().findObjectOfType<DebugManager>()->reset();
    h.step(2);
    EXPECT_EQ(UIModule::RewardGranter::heldBaskets(), 0);
}

TEST_F(DailyGiftTest, TheScreenClaimsOnceForADoubleTapAndTellsOfTomorrowOrAMissedDay) {
    canvas->show();
    EXPECT_TRUE(canvas->isShowing());
    EXPECT_EQ(message(), "Your day 1 gift is ready!");
    EXPECT_TRUE(part("Wrapper/Panel/Days/Day1/Glow")->activeSelf());
    engine::SceneNode* claim = part("Wrapper/Panel/ClaimButton");
    const double gold = db->playerData->gold;
    // Pressed twice with no step between, so the second press must be refused by the claim itself
    // and not by a later redraw.
    canvas->onClickButton(claim);
    canvas->onClickButton(claim);
    const double paid = db->playerData->gold - gold;
    // A second payment would make the amount twice the expected one, far outside the 1%. A payment
    // of nothing fails as well, since the tolerance is then 0.
    EXPECT_NEAR(paid, RewardLogic::goldForMinutes(3), paid * 0.01) << "paid once";
    // Saved with the claim, not a second later: a game killed now keeps the gift and its gold.
    auto stored = SaveWrapper::getData<DailyGiftData>(DatabaseManager::key(DatabaseManager::DAILY_GIFT_DATA));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->day, 1);
    // No step has run since the claim, so the stored gold can match only if the claim itself wrote
    // the player data.
    EXPECT_EQ(SaveWrapper::getData<PlayerData>(DatabaseManager::key(DatabaseManager::PLAYER_DATA))->gold,
              db->playerData->gold);
    EXPECT_FALSE(claim->getComponent<engine::Button>()->interactable);
    EXPECT_EQ(message(), "Come back tomorrow for day 2!");
    EXPECT_TRUE(part("Wrapper/Panel/Days/Day1/Check")->activeSelf());
    EXPECT_FALSE(part("Wrapper/Panel/Days/Day2/Check")->activeSelf());

    // The canvas is still open, so render() is called to draw it for the new date. Three days on,
    // the streak is broken and day 1 loses its check and glows again.
    engine::Clock::addOffsetSeconds(3 * 86400);
    canvas->render();
    EXPECT_EQ(message(), "You missed a day, so your gifts start again at day 1. Welcome back!");
    EXPECT_FALSE(part("Wrapper/Panel/Days/Day1/Check")->activeSelf());
    EXPECT_TRUE(part("Wrapper/Panel/Days/Day1/Glow")->activeSelf());
    canvas->onClickButton(part("Wrapper/Panel/CloseButton"));
    EXPECT_FALSE(canvas->isShowing());
}

TEST_F(DailyGiftTest, ItNeverOpensByItselfDuringTheTutorial) {
    // The test means something only for a player still in the tutorial, so a fresh save must be
    // below level 5.
    ASSERT_LT(db->playerData->level, 5);
    h.advance(3);
    EXPECT_FALSE(canvas->isShowing());
    EXPECT_TRUE(DailyGiftLogic::canClaim()) << "it waits behind the tools button's badge";
}

// A player past the tutorial: the first start of a day opens the calendar, a second start the
// same day doesn't, and the first return of the next day does again.
// A save in `dir` of a player past the tutorial.
void savePastTheTutorial(const std::string& dir) {
    // The game lives only inside this function and is gone when it returns, which leaves the
    // folder to the next one. A failed ASSERT leaves just this helper, not the test that called
    // it.
    GameHarness h({.dataDir = dir});
    ASSERT_TRUE(h.start()) << h.error();
    h.step(2);
    DatabaseManager::i()->playerData->level = 6;
    AnimalLogic::getPlayerAnimalData(1)->mergeCount = 1;  // no tutorial carousel
    // Saved outright after the edits, so the next game started on the folder reads level 6 and not
    // the fresh player.
    DatabaseManager::i()->save();
    h.step(2);
}

bool calendarShowing(GameHarness& h) {
    return h.scene().findObjectOfType<DailyGiftCanvas>(true)->isShowing();
}

TEST(DailyGiftOfferTest, TheFirstStartOrReturnOfADayOpensItOnce) {
    reliability::TempDir tmp;  // a folder of this run's own, removed at the end
    const std::string dir = (tmp.path() / "data").string();
    auto showing = calendarShowing;
    savePastTheTutorial(dir);
    // The save was made from the harness's default start time. A minute later is still the same
    // date, and time never runs backward for the save.
    engine::DateTime later = GameHarness::Options{}.clock.addSeconds(60);
    {
        GameHarness h({.clock = later, .dataDir = dir});
        ASSERT_TRUE(h.start()) << h.error();
        h.advance(2);
        ASSERT_TRUE(showing(h)) << "the day's first start";
        // Closed without claiming, so the gift is still due. It must stay closed all the same, as
        // the day's offer has been made.
        h.scene().findObjectOfType<DailyGiftCanvas>(true)->hide();
        h.advance(2);
        EXPECT_FALSE(showing(h));
    }
    {
        // About ten minutes later on the same date and on the same folder. The new game can know
        // of the earlier offer only from what was saved.
        GameHarness h({.clock = later.addSeconds(600), .dataDir = dir});
        ASSERT_TRUE(h.start()) << h.error();
        h.advance(2);
        EXPECT_FALSE(showing(h)) << "once a day";
        // The clock moves between pause and resume, so the game finds on its return that a day has
        // passed while it was away.
        h.engine().pause();
        engine::Clock::addOffsetSeconds(86400);
        h.engine().resume();
        h.advance(3);
        EXPECT_FALSE(showing(h)) << "the return's own screen first: the away bonus";
        // Closes the away bonus screen. The calendar comes up only after that, without another
        // return.
        ASSERT_TRUE(KeyboardShortcuts::closeTopmost());
        h.advance(2);
        EXPECT_TRUE(showing(h)) << "the next day's first return";
    }
}

// The day's calendar never opens over another screen, one with no close button included (a
// basket's result): it waits until that screen is gone.
TEST(DailyGiftOfferTest, ItWaitsForABasketResultToClose) {
    reliability::TempDir tmp;
    const std::string dir = (tmp.path() / "data").string();
    savePastTheTutorial(dir);
    GameHarness h({.clock = GameHarness::Options{}.clock.addSeconds(60), .dataDir = dir});
    ASSERT_TRUE(h.start()) << h.error();
    BascketOpenCanvas* result = BascketOpenCanvas::find();
    ASSERT_NE(result, nullptr);
    // Put up before the game has run on, as the calendar would otherwise open within the first
    // seconds. The callback is empty because the test needs the screen and not its result.
    ASSERT_TRUE(result->show([](std::shared_ptr<const AnimalMaster>) {}));
    // Longer than the two seconds in which the calendar opens on a clear screen, so it is being
    // held back and isn't merely late.
    h.advance(3);
    EXPECT_FALSE(calendarShowing(h)) << "not over the basket's result";
    result->close();
    h.advance(2);
    EXPECT_TRUE(calendarShowing(h)) << "once the result is closed";
}

}  // namespace
