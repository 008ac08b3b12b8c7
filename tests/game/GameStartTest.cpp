#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "board/MapManager.hpp"
#include "core/DatabaseManager.hpp"
#include "core/SaveWrapper.hpp"
#include "game/DebugManager.hpp"
#include "game/GameManager.hpp"
#include "game/GameTimeManager.hpp"
#include "items/Animal.hpp"
#include "master/MasterManager.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/LocalNotifications.hpp"
#include "platform/time/Clock.hpp"
#include "platform/time/Time.hpp"
#include "rules/AnimalLogic.hpp"
#include "rules/AwayLogic.hpp"
#include "rules/GoldLogic.hpp"
#include "support/GameHarness.hpp"
#include "ui/DialogManager.hpp"
#include "ui/UITutorialCanvas.hpp"

using namespace Tumblepaw;
using GameModule::GameManager;
namespace fs = std::filesystem;

namespace {
int count(const std::vector<std::string>& log, const std::string& text) {
    return static_cast<int>(std::count_if(
        log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// A player who has merged once, and so has put the how-to carousel away.
void mergedOnce(GameHarness& h) {
    AnimalLogic::getPlayerAnimalData(1)->mergeCount = 1;
    if (auto* tutorial = h.scene().findObjectOfType<UITutorialCanvas>()) tutorial->hideTutorialCarousel();
}

bool bonusShown() {
    // A missing manager or canvas reads as no bonus, so this can be asked at any point of a run.
    auto* dialogs = UIModule::DialogManager::i();
    return dialogs && dialogs->resumeBonusCanvas && dialogs->resumeBonusCanvas->activeInHierarchy();
}

class GameStartTest : public ::testing::Test {
protected:
    std::vector<std::string> log;
    void SetUp() override { engine::log::captureInto(&log); }
    // The capture writes into a member of this fixture, so it has to end before the vector goes
    // away.
    void TearDown() override { engine::log::captureInto(nullptr); }
};
}  // namespace

TEST_F(GameStartTest, ABrandNewGameStartsAtLevelOneWithTheFirstIslandFilledByTheTutorial) {
    GameHarness h;
    ASSERT_TRUE(h.start()) << h.error();
    h.step();
    auto* db = DatabaseManager::i();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->playerData->level, 1);
    EXPECT_EQ(db->playerData->gold, 0);
    EXPECT_EQ(db->mapData->level, 1);
    EXPECT_EQ(db->mapData->point, 0);
    EXPECT_TRUE(db->userConfigData->vibration);
    EXPECT_EQ(db->userConfigData->music, 1.0f);

    size_t firstTiles = 0, buildings = 0;
    // The expected numbers come from the loaded table rather than from constants, so a changed
    // layout of the first island doesn't break the test.
    for (auto& row : MasterManager::boxMasterList)
        if (row->map_level <= 1) {
            ++firstTiles;
            if (row->mapType == MapType::BUILDING) ++buildings;
        }
    EXPECT_EQ(db->boxDataList.size(), firstTiles);
    size_t animals = 0, buildingRecords = 0;
    for (auto& item : db->boxItemDataList) {
        if (dynamic_cast<AnimalData*>(item.get())) ++animals;
        if (auto* b = dynamic_cast<BuildingData*>(item.get())) {
            ++buildingRecords;
            EXPECT_EQ(b->level, 1);
        }
    }
    // Building tiles get a building record and the rest an animal, so the two counts add up to the
    // tiles: nine tiles with one building would give one building record and eight animals.
    EXPECT_EQ(buildingRecords, buildings);
    EXPECT_EQ(animals, firstTiles - buildings);  // the tutorial fills every free tile
    EXPECT_TRUE(MapManager::i()->isFull());
    EXPECT_EQ(count(log, "ANALYTICS_EVENT: TUTORIAL_START"), 1);
    EXPECT_TRUE(h.scene().findObjectOfType<UITutorialCanvas>()->isCarousel);
}

TEST_F(GameStartTest, TheFirstFrameAdvancesTheGameClockByOneSecond) {
    GameHarness h;
    ASSERT_TRUE(h.start());
    // The length passed in is ignored for this frame: 0.02 s goes in and 1 s of game time comes
    // out. From the second frame on the real length counts, so tests that measure time or income
    // step past the first frame.
    h.step(1, 0.02f);
    EXPECT_FLOAT_EQ(GameTimeManager::i()->deltaTime, 1.0f);
    h.step(1, 0.02f);
    EXPECT_FLOAT_EQ(GameTimeManager::i()->deltaTime, 0.02f);
}

TEST_F(GameStartTest, TimeAwayPaysAShareOfTheIncomeFromTheFloorUpToTheCap) {
    GameHarness h;
    ASSERT_TRUE(h.start());
    h.step(2);
    auto* db = DatabaseManager::i();
    const double rate = GoldLogic::getEarnGoldSeconds();
    const double share = AwayLogic::SHARE * rate;  // gold per second away
    ASSERT_GT(rate, 0);
    ASSERT_EQ(AwayLogic::FLOOR_SECONDS, 300);
    ASSERT_EQ(AwayLogic::CAP_SECONDS, 8 * 3600);
    struct Case {
        double away;
        bool merged, doubled;
        double gold;
    } cases[] = {
        {299, true, false, 0},
        {300, true, false, 300 * share},
        {3600, true, false, 3600 * share},
        {5 * 3600, true, false, 5 * 3600 * share},  // in proportion: five hours pay five times one
        {8 * 3600, true, false, 8 * 3600 * share},
        {3 * 86400, true, false, 8 * 3600 * share},  // the cap
        {5 * 3600, true, true, 2 * 5 * 3600 * share},
        {5 * 3600, false, false, 0},  // never merged: nothing
        {-86400, true, false, 0},     // the clock went back
    };
    for (const Case& c : cases) {
        db->playerData->gold = 0;
        AnimalLogic::getPlayerAnimalData(1)->mergeCount = c.merged ? 1 : 0;
        db->userOptionData->lastDoubleDate =
            c.doubled ? engine::Clock::now() : engine::Clock::now().addSeconds(-1e7);
        GameManager::i()->resume(c.away);
        EXPECT_DOUBLE_EQ(db->playerData->gold, c.gold) << c.away << (c.doubled ? " doubled" : "");
    }
}

TEST_F(GameStartTest, AColdStartIsAReturnAndPausingSavesAndSchedulesReminders) {
    fs::path dir = fs::temp_directory_path() / ("snoutville-start-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    double goldBefore = 0;
    {
        GameHarness::Options o;
        o.dataDir = dir.string();
        GameHarness h(o);
        ASSERT_TRUE(h.start());
        h.step(2);
        mergedOnce(h);
        h.engine().pause();  // stamps the time, saves, schedules the reminders
        EXPECT_FALSE(engine::LocalNotifications::list().empty());
        h.engine().resume();
        h.step();
        EXPECT_TRUE(engine::LocalNotifications::list().empty());
        h.engine().pause();
        goldBefore = DatabaseManager::i()->playerData->gold;
    }
    GameHarness::Options o;
    o.dataDir = dir.string();
    o.clock = engine::Clock::now().addSeconds(2 * 3600);  // two hours later
    GameHarness h(o);
    ASSERT_TRUE(h.start());
    h.step();
    EXPECT_GT(DatabaseManager::i()->playerData->gold, goldBefore);
    EXPECT_TRUE(bonusShown());
    EXPECT_FALSE(h.scene().findObjectOfType<UITutorialCanvas>()->isCarousel);  // merged before
    fs::remove_all(dir);
}

// In the background the game stands still; coming back pays for the absence once.
TEST_F(GameStartTest, APausedGameStandsStillAndItsReturnPaysOnce) {
    GameHarness h;
    ASSERT_TRUE(h.start());
    h.advance(5);
    auto* db = DatabaseManager::i();
    mergedOnce(h);
    // Three free tiles, emptied with no frame between: the live timer can't refill them before
    // the pause, and only the return's missed drops can refill them on its first frame.
    constexpr size_t kFreed = 3;
    for (size_t i = 0; i < kFreed; ++i) {
        auto it = std::find_if(
            MapManager::i()->boxItemList.begin(), MapManager::i()->boxItemList.end(),
            [](const auto& ref) { return ref && ref->template getComponent<BoxItemModule::Animal>(); });
        ASSERT_NE(it, MapManager::i()->boxItemList.end());
        (*it)->getComponent<BoxItemModule::Animal>()->sell();
    }
    // Two hours are well under the cap: the share of two hours' income of the board as it is
    // left, worked out here rather than by the rule itself.
    const double rate = GoldLogic::getEarnGoldSeconds();
    const double bonus = 2 * 3600 * AwayLogic::SHARE * rate;
    ASSERT_GT(rate, 0);
    engine::Clock::addOffsetSeconds(30);  // past the last once-a-second stamp
    h.engine().pause();
    // The pause stamps the time it left, and saves it: the return measures from here, once.
    EXPECT_EQ(db->playerData->lastUpdated.ticks, engine::Clock::now().ticks);
    auto stored = SaveWrapper::getData<PlayerData>(DatabaseManager::key(DatabaseManager::PLAYER_DATA));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->lastUpdated.ticks, engine::Clock::now().ticks);
    const double gold = db->playerData->gold, played = db->userConfigData->playTime;
    const double frameTime = engine::Time::time();
    const size_t items = MapManager::i()->boxItemList.size();

    h.advance(2 * 3600);  // the device clock moves, the game doesn't
    EXPECT_EQ(db->playerData->gold, gold);
    EXPECT_EQ(db->userConfigData->playTime, played);
    EXPECT_EQ(engine::Time::time(), frameTime);
    EXPECT_EQ(MapManager::i()->boxItemList.size(), items);

    h.engine().resume();
    h.step();
    EXPECT_NEAR(db->playerData->gold - gold, bonus, rate);  // and at most one frame's own income
    EXPECT_TRUE(bonusShown());
    EXPECT_EQ(MapManager::i()->boxItemList.size(), items + kFreed);  // the drops it missed
    EXPECT_TRUE(MapManager::i()->isFull());
    const double refilled = GoldLogic::getEarnGoldSeconds();  // the new dogs play too
    h.advance(60);
    EXPECT_NEAR(db->playerData->gold - gold, bonus + 60 * refilled, 2 * refilled);
}

// Two frames far apart mean the game wasn't running between them (the machine slept): that time
// is paid once by the away rule and never as live play. A short stall is neither.
TEST_F(GameStartTest, AGapBetweenTwoFramesIsPaidOnceAsTimeAway) {
    struct Case {
        const char* name;
        double gap;
        bool away;
    } cases[] = {
        {"the machine slept two hours", 2 * 3600, true},
        {"a twenty-second stall", 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        ASSERT_TRUE(h.start());
        h.advance(5);
        auto* db = DatabaseManager::i();
        mergedOnce(h);
        const double rate = GoldLogic::getEarnGoldSeconds();
        ASSERT_GT(rate, 0);
        const double gold = db->playerData->gold;
        engine::Clock::addOffsetSeconds(c.gap);
        h.step();
        const double expected = c.away ? AwayLogic::gold(c.gap, rate) : 0;
        EXPECT_NEAR(db->playerData->gold - gold, expected, 3 * rate);  // and at most a frame's income
        EXPECT_EQ(bonusShown(), c.away);
        const double after = db->playerData->gold;
        h.advance(60);
        EXPECT_NEAR(db->playerData->gold - after, 60 * rate, 3 * rate);  // live play only, paid once
    }
}

// Minimised, the island plays on: its hour earns what an hour left open does.
TEST_F(GameStartTest, AMinimisedHourEarnsWhatAnOpenHourDoes) {
    double earned[2] = {0, 0};
    for (int minimised = 0; minimised < 2; ++minimised) {
        GameHarness h;
        ASSERT_TRUE(h.start());
        h.advance(5);
        mergedOnce(h);
        const double gold = DatabaseManager::i()->playerData->gold;
        if (minimised) h.engine().minimise();
        h.advance(3600, 1.0f / engine::Engine::kMinimisedRate);
        h.engine().restore();
        h.step();
        earned[minimised] = DatabaseManager::i()->playerData->gold - gold;
        EXPECT_FALSE(bonusShown());
    }
    ASSERT_GT(earned[0], 0);
    EXPECT_NEAR(earned[1], earned[0], earned[0] * 0.05);
}

TEST_F(GameStartTest, AGameResetReloadsTheSceneIntoANewRunKeepingThePermanentRecords) {
    GameHarness h;
    ASSERT_TRUE(h.start());
    h.step(2);
    auto* db = DatabaseManager::i();
    // The reload destroys this manager, so db must not be used after it. The Ref empties itself at
    // that point and can still be asked.
    engine::Ref<DatabaseManager> old(db);
    // These values differ from those of a new game (level 1, gold 0), so anything carried over by
    // mistake is noticed. Saving them puts them on disk too, where the new run could pick them up.
    db->playerData->level = 7;
    db->playerData->gold = 12345;
    AnimalLogic::getPlayerAnimalData(3)->mergeCount = 4;
    db->userConfigData->fastCount = 42;
    db->save();
    h.scene().findObjectOfType<DebugManager>()->reset();
    h.step(2);
    auto* fresh = DatabaseManager::i();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(old.get());  // the old run's manager is gone, whatever address the new one got
    EXPECT_EQ(fresh->playerData->level, 1);
    EXPECT_EQ(fresh->playerData->gold, 0);
    EXPECT_EQ(fresh->userConfigData->fastCount, 42);  // permanent
    EXPECT_FALSE(MapManager::i()->boxObjectList.empty());
}

namespace {
// A run on the saved game in `dir` whose clock starts `at` seconds after the harness default.
GameHarness::Options runAt(const fs::path& dir, double at) {
    GameHarness::Options o;
    o.dataDir = dir.string();
    // The offset is added to the default clock already in o, so the runs of one case share a time
    // base: offsets 0 and 760 start 760 s apart.
    o.clock = o.clock.addSeconds(at);
    return o;
}
}  // namespace

// The harness going away without a pause is the game being killed: only what the once-a-second
// save wrote survives.
TEST_F(GameStartTest, AKilledGameIsPaidOnlyForTheTimeAfterItsLastSave) {
    struct Case {
        const char* name;
        double restartAfter;  // seconds from the kill to the restart
        bool paid;
    } cases[] = {
        {"a minute later: the session itself is no absence", 60, false},
        {"two hours later: paid for the time away", 7200, true},
    };
    constexpr double kSession = 700;  // longer than the shortest paid absence
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path dir = fs::temp_directory_path() / ("snoutville-killed-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        {
            GameHarness h(runAt(dir, 0));
            ASSERT_TRUE(h.start()) << h.error();
            h.step(2);
            mergedOnce(h);
            h.advance(kSession, 0.25f);
        }
        double restart = kSession + c.restartAfter;
        {
            GameHarness h(runAt(dir, restart));
            ASSERT_TRUE(h.start()) << h.error();
            h.step();
            EXPECT_EQ(bonusShown(), c.paid);
            h.advance(5);
        }
        // Killed again at once: the next start pays nothing more.
        GameHarness h(runAt(dir, restart + 5 + 60));
        ASSERT_TRUE(h.start()) << h.error();
        h.step();
        EXPECT_FALSE(bonusShown());
        fs::remove_all(dir);
    }
}

// The first frame after a return may also be the frame of the once-a-second save, which runs
// earlier in the frame than the return handling.
TEST_F(GameStartTest, AReturnIsPaidEvenWhenItsFirstFrameSaves) {
    GameHarness h;
    ASSERT_TRUE(h.start());
    h.step(2);
    mergedOnce(h);
    h.engine().pause();
    engine::Clock::addOffsetSeconds(2 * 3600);
    GameManager::i()->time = 0.999f;
    h.engine().resume();
    h.step();
    EXPECT_TRUE(bonusShown());
}
