/*
 * Checks when TimerManager drops new items on the board, how many it places for time away, and
 * what kinds they are. The fixture starts a harness and adds the managers by hand: the records
 * first, then the game clock, then a board made by board(), and last the timer from startTimer().
 * Frames then move the timer's _time towards getSpawnTime(), and results are read from the records
 * in DatabaseManager. The order matters, because the timer fills a tutorial board as soon as it is
 * added and so needs the tiles in place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

#include "board/MapManager.hpp"
#include "core/DatabaseManager.hpp"
#include "game/GameTimeManager.hpp"
#include "game/TimerManager.hpp"
#include "master/MasterManager.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/time/Clock.hpp"
#include "presentation/SpriteFinder.hpp"
#include "presentation/TemplateFinder.hpp"
#include "support/GameHarness.hpp"

using namespace Tumblepaw;

namespace {
// The shipped tables and assets, a hand-filled record set, the game clock and a real board.
// Frames are a quarter second so game time adds up exactly.
class TimerManagerTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.25f;
    GameHarness h{GameHarness::Options{.scene = ""}};
    DatabaseManager* db = nullptr;
    MapManager* map = nullptr;

    void SetUp() override {
        // The resource root and the finder caches are shared by the whole process. The old root is
        // kept for TearDown, and the caches are emptied at both ends so that nothing found under
        // one root is served under another.
        savedRoot_ = engine::Resources::root();
        engine::Resources::setRoot(SNOUTVILLE_SOURCE_ASSETS);
        SpriteFinder::clearCache();
        TemplateFinder::clearCache();
        MasterManager::load();
        ASSERT_TRUE(h.start()) << h.error();
        db = h.scene().createRoot("DatabaseManager")->addComponent<DatabaseManager>();
        db->playerData = std::make_shared<PlayerData>();
        db->mapData = std::make_shared<MapData>();
        db->userOptionData = std::make_shared<UserOptionData>();
        auto& o = *db->userOptionData;
        // All these dates are put 100 days back, so none of them lies near the current clock when
        // a test reads it.
        for (engine::DateTime* d :
             {&o.lastDoubleDate, &o.holdButtonFreeDate, &o.quickMergeFreeDate, &o.noAdsFreeDate,
              &o.spawnLevelFreeDate, &o.spawnSpeedFreeDate, &o.giftRateFreeDate})
            *d = engine::Clock::now().addSeconds(-100 * 86400.0);
        db->userConfigData = std::make_shared<PermanentUserConfigData>();
        db->userToolData = std::make_shared<PermanentUserToolData>();
        h.scene().createRoot("GameTimeManager")->addComponent<GameTimeManager>();
        // The second frame already runs at kFrame. Without these two, the first frame of a test
        // would count as four and every frame count below would be off.
        h.step(2, kFrame);  // past the clock's one-second first frame
    }
    void TearDown() override {
        engine::Resources::setRoot(savedRoot_);
        SpriteFinder::clearCache();
        TemplateFinder::clearCache();
        // The tables are static lists that outlive the fixture, so they are emptied for the tests
        // that follow in the same process.
        MasterManager::boxMasterList.clear();
        MasterManager::animalMasterList.clear();
        MasterManager::buildingMasterList.clear();
        MasterManager::missionMasterList.clear();
    }

    // A board of `free` open tiles from the shipped table, plus one tile with a building
    // standing on it, so a full board still has something that is not a drop.
    void board(int free, int level, int spawnSpeed = 1) {
        db->playerData->level = level;
        // Callers count speeds from 1 while the record counts from 0, so speed 1 is stored as 0.
        db->userToolData->spawnSpeed = spawnSpeed - 1;
        for (const auto& row : MasterManager::boxMasterList) {
            // The check comes before the push, so the loop ends with free + 1 tiles: for free = 5
            // it still adds one at size 5 and stops at size 6. The first of them becomes the
            // building tile below, which leaves five open.
            if (static_cast<int>(db->boxDataList.size()) > free) break;
            auto b = std::make_shared<BoxData>(BoxData{row->boxMasterId, row->x, row->y, BoxType::BLANK});
            db->boxDataList.push_back(b);
        }
        db->boxDataList.front()->boxType = BoxType::BUILDING;
        // The tiles must be in the records before init(), since the board is set up from them.
        map = h.scene().createRoot("MapManager")->addComponent<MapManager>();
        map->init();
    }
    TimerManager* startTimer() { return h.scene().createRoot("TimerManager")->addComponent<TimerManager>(); }
    // The building is just a tile type here and has no item record, so this counts the drops
    // alone.
    size_t drops() const { return db->boxItemDataList.size(); }
    // Empties a tile as a merge or a sale would leave it.
    void freeOneTile() {
        // The tile changes but the record of its animal stays in the list. That is why a later
        // drop raises drops() to 6 on a board with five open tiles.
        for (const auto& b : db->boxDataList)
            if (b->boxType == BoxType::ANIMAL) {
                b->boxType = BoxType::BLANK;
                return;
            }
    }

private:
    std::filesystem::path savedRoot_;
};
}  // namespace

TEST_F(TimerManagerTest, TheIntervalFollowsTheLevelAndTheSpawnSpeed) {
    // From level 5 on the rows fit the smaller of 12 / speed and level - 2. Level 8 at speed 2
    // gives min(6, 6) = 6, at speed 3 min(4, 6) = 4, and level 30 at speed 1 gives min(12, 28) =
    // 12. The rows below level 5 expect 3 whatever the speed.
    struct Case {
        int level, speed;
        float interval;
    } cases[] = {
        {1, 10, 3},  {4, 1, 3},   {5, 1, 3},  {5, 4, 3},     {5, 5, 2.4f}, {5, 10, 1.2f},
        {8, 1, 6},   {8, 2, 6},   {8, 3, 4},  {8, 4, 3},     {12, 1, 10},  {12, 2, 6},
        {14, 1, 12}, {30, 1, 12}, {30, 3, 4}, {30, 5, 2.4f}, {7, 1, 5},    {9, 10, 1.2f},
    };
    board(1, 1);
    for (const Case& c : cases) {
        db->playerData->level = c.level;
        db->userToolData->spawnSpeed = c.speed - 1;
        EXPECT_FLOAT_EQ(TimerManager::getSpawnTime(), c.interval)
            << "level " << c.level << " speed " << c.speed;
    }
}

TEST_F(TimerManagerTest, TheTutorialStartsOnAFullBoardThatHoldsTheTimerUntilATileIsFree) {
    board(5, 1);
    TimerManager* timer = startTimer();
    // The board is filled when the timer is added, before a frame has run.
    EXPECT_EQ(drops(), 5u);
    EXPECT_TRUE(map->isFull());
    h.step(8, kFrame);
    // Two seconds on a full board leave the timer at zero, so the wait after a tile opens is a
    // whole interval and not the rest of one.
    EXPECT_EQ(timer->_time, 0);
    EXPECT_EQ(timer->getSpawnTimeNext(), 0);

    freeOneTile();
    h.step(11, kFrame);  // counting from 0: 2.75 s
    EXPECT_EQ(drops(), 5u);
    EXPECT_FLOAT_EQ(timer->getSpawnTimeNext(), 2.75f / 3);
    // The twelfth frame reaches 3 s, the interval at level 1.
    h.step(1, kFrame);
    EXPECT_EQ(drops(), 6u);
    EXPECT_TRUE(map->isFull());
}

TEST_F(TimerManagerTest, OutsideTheTutorialTheFirstFrameDropsAndTheNextWaitsAWholeInterval) {
    board(3, 12);  // 10 s apart
    TimerManager* timer = startTimer();
    EXPECT_EQ(drops(), 0u);
    // The timer begins with its interval already complete, which is why the next frame drops at
    // once.
    EXPECT_EQ(timer->getSpawnTimeNext(), 1);
    h.step(1, kFrame);
    EXPECT_EQ(drops(), 1u);
    // 39 frames are 9.75 s, one frame short of the interval. The count starts again from zero at a
    // drop, so the 40th frame brings the next one.
    h.step(39, kFrame);
    EXPECT_EQ(drops(), 1u);
    h.step(1, kFrame);
    EXPECT_EQ(drops(), 2u);
}

TEST_F(TimerManagerTest, CatchUpDropsCountWholeIntervalsUpToTheFreeTiles) {
    struct Case {
        // At 6 s apart, 20 s hold three whole intervals and 18 s exactly three, while 5 s hold
        // none. 3600 s would give 600 drops, but four free tiles take four. A negative time counts
        // as zero.
        double seconds;
        int free;
        size_t placed;
    } cases[] = {{3600, 4, 4}, {20, 5, 3}, {18, 5, 3}, {5, 5, 0}, {-600, 5, 0}, {0, 5, 0}};
    for (const Case& c : cases) {
        db->boxDataList.clear();
        db->boxItemDataList.clear();
        // The previous board and timer are destroyed, and the frame after it lets them disappear
        // before new ones are added.
        if (map) map->node()->destroy();
        h.step(1, kFrame);
        board(c.free, 8);  // 6 s apart
        TimerManager* timer = startTimer();
        timer->createDrops(c.seconds);
        EXPECT_EQ(drops(), c.placed) << c.seconds << " s";
        EXPECT_EQ(timer->_time, 6) << c.seconds << " s";  // catch-up leaves the timer alone
        timer->node()->destroy();
    }
}

TEST_F(TimerManagerTest, TheSpeedUpButtonJumpsOneSecondPerFrameHoweverOftenItIsTapped) {
    board(3, 8);
    TimerManager* timer = startTimer();
    h.step(1, kFrame);  // the first drop
    h.step(4, kFrame);
    ASSERT_FLOAT_EQ(timer->_time, 1);
    // The taps are counted one by one in fastCount but give a single jump. The jump also replaces
    // the frame's own quarter second: 1 becomes 2, not 2.25.
    for (int i = 0; i < 3; ++i) timer->attachTimer();
    h.step(1, kFrame);
    EXPECT_FLOAT_EQ(timer->_time, 2);
    EXPECT_EQ(db->userConfigData->fastCount, 3);
    h.step(1, kFrame);
    EXPECT_FLOAT_EQ(timer->_time, 2.25f);
}

TEST_F(TimerManagerTest, AStoppedTimerNeitherDropsNorMoves) {
    board(3, 8);
    TimerManager* timer = startTimer();
    // The first frame drops and the other four bring the timer to 1 s of 6.
    h.step(5, kFrame);
    float progress = timer->getSpawnTimeNext();
    timer->stop(true);
    h.step(100, kFrame);
    EXPECT_EQ(drops(), 1u);
    EXPECT_EQ(timer->getSpawnTimeNext(), progress);
    timer->stop(false);
    // The 25 s spent stopped are not made up for. The timer goes on from 1 s, and 20 frames add
    // the 5 s that were missing.
    h.step(20, kFrame);
    EXPECT_EQ(drops(), 2u);
}

TEST_F(TimerManagerTest, DropsAreAnimalsOrBasketsOfTheDrawnKindOnFreeTiles) {
    board(30, 20);
    db->userToolData->gitfRate = 9;  // baskets come often
    TimerManager* timer = startTimer();
    // At level 20 and speed 1 the interval is 12 s, so 10000 s allow 833 drops, far more than the
    // 30 open tiles.
    timer->createDrops(10000);
    EXPECT_TRUE(map->isFull());
    std::multiset<BasketType> baskets;
    for (const auto& item : db->boxItemDataList) {
        std::shared_ptr<BoxData> tile;
        for (const auto& b : db->boxDataList)
            if (b->boxMasterId == item->boxMasterId) tile = b;
        // A record must point at a tile that exists, and the type of that tile must agree with the
        // kind of the record.
        ASSERT_TRUE(tile);
        if (auto basket = std::dynamic_pointer_cast<BasketData>(item)) {
            baskets.insert(basket->basketType);
            EXPECT_EQ(tile->boxType, BoxType::BASKET);
        } else {
            ASSERT_TRUE(std::dynamic_pointer_cast<AnimalData>(item));
            EXPECT_EQ(tile->boxType, BoxType::ANIMAL);
        }
    }
    EXPECT_EQ(db->boxItemDataList.size(), 30u);
    EXPECT_GT(baskets.count(BasketType::ANIMAL), 0u);  // a gift basket stands for a BASKET drop
    for (BasketType t : baskets)
        EXPECT_TRUE(t == BasketType::ANIMAL || t == BasketType::TREASURE || t == BasketType::SPANW_LEVEL);
}
