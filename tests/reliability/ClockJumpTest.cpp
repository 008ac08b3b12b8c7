#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/DatabaseManager.hpp"
#include "core/DateUtil.hpp"
#include "reliability/ReliabilitySupport.hpp"
#include "rules/AwayLogic.hpp"
#include "rules/GoldLogic.hpp"
#include "rules/ToolLogic.hpp"
#include "support/GameHarness.hpp"

using namespace Tumblepaw;

namespace {

constexpr double kDay = 86400;
constexpr double kTenYears = 3652.5 * kDay;
constexpr double kAway = 120;  // between the two runs, by the clock that was right

// The fake clock of a run that starts `seconds` after the first run's start.
GameHarness::Options at(const std::string& dataDir, double seconds) {
    GameHarness::Options o;
    o.dataDir = dataDir;
    o.clock = o.clock.addSeconds(seconds);
    return o;
}

PlayerData& player() {
    return *DatabaseManager::i()->playerData;
}

// A first run that has earned gold and merged, leaving the double-income window just started.
double playFirstRun(const std::string& dataDir) {
    GameHarness h(at(dataDir, 0));
    EXPECT_TRUE(h.start()) << h.error();
    h.advance(60);
    DatabaseManager* db = DatabaseManager::i();
    EXPECT_FALSE(db->playerAnimalDataList.empty());
    if (!db->playerAnimalDataList.empty())
        db->playerAnimalDataList[0]->mergeCount = 1;  // offline pay needs one
    db->userOptionData->lastDoubleDate = Quillon::DateUtil::getNow();
    h.engine().pause();  // the app goes to the background: lastUpdated is now
    return player().gold;
}

struct Jump {
    const char* name;
    double shift;        // how far the device clock moved while the game was away
    double paidSeconds;  // of the absence, by the away rule
};
void PrintTo(const Jump& j, std::ostream* os) {
    *os << j.name;
}

class ClockJumpBetweenRuns : public ::testing::TestWithParam<Jump> {};

}  // namespace

TEST_P(ClockJumpBetweenRuns, GoldStaysSaneAndToolWindowsFollowTheSavedStarts) {
    const Jump jump = GetParam();
    reliability::TempDir tmp;
    const std::string dataDir = (tmp.path() / "data").string();
    const double before = playFirstRun(dataDir);
    ASSERT_GT(before, 0);

    const double away = kAway + jump.shift;
    GameHarness h(at(dataDir, 60 + away));
    ASSERT_TRUE(h.start()) << h.error();
    ASSERT_NEAR(player().gold, before, 1e-9);  // the saved gold, nothing credited yet
    const double rate = GoldLogic::getEarnGoldSeconds();
    // A start in the future counts as starting now; one far in the past is long over.
    EXPECT_EQ(ToolLogic::isDoubleMode(), away < ToolLogic::BASE_TIME);
    EXPECT_GE(ToolLogic::getDoubleModeRest(), 0.0f);
    EXPECT_LE(ToolLogic::getDoubleModeRest(), 1.0f);
    h.step(1);  // the return handling runs on the first frame

    double credited = player().gold - before;
    EXPECT_TRUE(std::isfinite(player().gold));
    EXPECT_GE(player().gold, 0);
    // Ten years away pay the capped night's share, once; a clock gone back pays nothing.
    EXPECT_NEAR(credited, jump.paidSeconds * AwayLogic::SHARE * rate, rate) << "rate " << rate;
    h.advance(5);
    EXPECT_GE(player().gold, 0);
    EXPECT_GE(Quillon::DateUtil::toMinites(DatabaseManager::i()->userConfigData->playTime), 0);
}

INSTANTIATE_TEST_SUITE_P(Jumps, ClockJumpBetweenRuns,
                         ::testing::Values(Jump{"BackADay", -kDay, 0},
                                           Jump{"ForwardTenYears", kTenYears, 8 * 3600}),
                         [](const ::testing::TestParamInfo<Jump>& i) { return std::string(i.param.name); });

// The clock jumps while the game runs, and again while it sits in the background.
TEST(ClockJumpDuringRun, NeitherJumpCrashesOrMakesGoldNegative) {
    reliability::TempDir tmp;
    GameHarness h(at((tmp.path() / "data").string(), 0));
    ASSERT_TRUE(h.start()) << h.error();
    h.advance(30);
    DatabaseManager::i()->userOptionData->lastDoubleDate = Quillon::DateUtil::getNow();
    for (double shift : {-kDay, kTenYears, -kTenYears, kDay}) {
        SCOPED_TRACE(shift);
        double before = player().gold;
        engine::Clock::addOffsetSeconds(shift);
        h.advance(3);
        EXPECT_GE(player().gold, before);  // nothing spent here, so it can only grow
        h.engine().pause();
        engine::Clock::addOffsetSeconds(shift);
        h.engine().resume();
        h.advance(2);
        EXPECT_TRUE(std::isfinite(player().gold));
        EXPECT_GE(player().gold, before);
        EXPECT_GE(ToolLogic::getDoubleModeRest(), 0.0f);
        EXPECT_LE(ToolLogic::getDoubleModeRest(), 1.0f);
    }
}
