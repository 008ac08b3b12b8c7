#include <gtest/gtest.h>

#include <set>

#include "core/DatabaseManager.hpp"
#include "core/DateUtil.hpp"
#include "platform/hub/NotificationCenter.hpp"
#include "platform/time/Clock.hpp"
#include "rules/RewardLogic.hpp"
#include "support/GameHarness.hpp"
#include "ui/MissionCanvas.hpp"
#include "ui/MissionLogic.hpp"
#include "ui/MissionNode.hpp"
#include "ui/QuestLogic.hpp"

using namespace Tumblepaw;
using Kind = QuestLogic::Kind;

namespace {

class QuestTest : public ::testing::Test {
protected:
    GameHarness h;
    DatabaseManager* db = nullptr;
    void SetUp() override {
        ASSERT_TRUE(h.start()) << h.error();
        h.step(2);
        db = DatabaseManager::i();
    }
    // Reaches every quest of today through the events the game posts, or direct counts for the
    // kinds that have none here.
    void reachAll() {
        for (const auto& q : QuestLogic::today()) QuestLogic::addProgress(q.kind, q.target);
    }
    static int index(Kind kind) {
        const auto quests = QuestLogic::today();
        for (size_t i = 0; i < quests.size(); ++i)
            if (quests[i].kind == kind) return static_cast<int>(i);
        return -1;
    }
};

}  // namespace

// Three different quests a day; the next local day brings another mix, from nothing done.
TEST_F(QuestTest, ThreeQuestsADayThatStartAgainAtLocalMidnight) {
    const auto first = QuestLogic::today();
    ASSERT_EQ(first.size(), 3u);
    std::set<Kind> kinds;
    for (const auto& q : first) kinds.insert(q.kind);
    EXPECT_EQ(kinds.size(), 3u);
    QuestLogic::addProgress(first[0].kind, 1);
    ASSERT_EQ(QuestLogic::today()[0].progress, 1);

    const engine::DateTime now = Quillon::DateUtil::getNow();
    const double toMidnight = static_cast<double>((Quillon::DateUtil::getDay(now) + 1) * 86400) -
                              static_cast<double>(now.ticks) / engine::DateTime::kTicksPerSecond;
    engine::Clock::addOffsetSeconds(toMidnight - 60);  // 23:59 the same day
    EXPECT_EQ(QuestLogic::today()[0].progress, 1);
    engine::Clock::addOffsetSeconds(2 * 60);  // 00:01 the next
    const auto next = QuestLogic::today();
    for (const auto& q : next) EXPECT_EQ(q.progress, 0);
    EXPECT_NE(next[0].kind, first[0].kind);
}

TEST_F(QuestTest, AReachedQuestPaysItsMinutesOnceAndOneLeftByMidnightIsPaidAsTheDayTurns) {
    reachAll();
    EXPECT_TRUE(MissionLogic::hasClaimable()) << "the tools badge tells of it";
    const double reward = QuestLogic::rewardGold();
    EXPECT_DOUBLE_EQ(reward, RewardLogic::goldForMinutes(QuestLogic::REWARD_MINUTES));
    const double gold = db->playerData->gold;
    EXPECT_TRUE(QuestLogic::claim(0));
    EXPECT_FALSE(QuestLogic::claim(0));
    EXPECT_DOUBLE_EQ(db->playerData->gold, gold + reward);

    // Two reached and unclaimed when the day ends: both paid, not lost.
    engine::Clock::addOffsetSeconds(86400);
    const double before = db->playerData->gold;
    QuestLogic::today();
    EXPECT_NEAR(db->playerData->gold - before, 2 * QuestLogic::rewardGold(), reward * 0.01);
    EXPECT_FALSE(QuestLogic::claim(1));
}

// The game's own events move the quests: merges, purchases and taps.
TEST_F(QuestTest, MergesPurchasesAndTapsCountTowardToday) {
    auto& hub = engine::NotificationCenter::instance();
    for (Kind kind : {Kind::MERGE, Kind::BUY, Kind::TAP}) {
        // Each kind comes up within five days.
        for (int day = 0; day < 5 && index(kind) < 0; ++day) engine::Clock::addOffsetSeconds(86400);
        const int i = index(kind);
        ASSERT_GE(i, 0);
        const int before = QuestLogic::today()[static_cast<size_t>(i)].progress;
        hub.post(nullptr, kind == Kind::MERGE ? "onLevelup" : kind == Kind::BUY ? "onShopBuy" : "onTap");
        EXPECT_EQ(QuestLogic::today()[static_cast<size_t>(i)].progress, before + 1) << static_cast<int>(kind);
    }
}

// The mission screen shows today's quests above the achievements, and GET claims one.
TEST_F(QuestTest, TheMissionScreenShowsTodaysQuestsFirst) {
    auto* canvas = h.scene().findObjectOfType<MissionCanvas>(true);
    canvas->show();
    ASSERT_GE(canvas->nodeList.size(), 3u);
    const auto quests = QuestLogic::today();
    auto* row = canvas->nodeList[0]->getComponent<MissionNode>();
    EXPECT_EQ(row->questIndex, 0);
    EXPECT_EQ(row->missionLabel->text, QuestLogic::text(quests[0]));
    EXPECT_EQ(row->progressLabel->text, "0/" + std::to_string(quests[0].target));
    EXPECT_FALSE(row->actionButton->interactable);
    QuestLogic::addProgress(quests[0].kind, quests[0].target);
    canvas->render();
    ASSERT_TRUE(row->actionButton->interactable);
    row->actionButton->onClick.invoke();
    EXPECT_TRUE(QuestLogic::today()[0].claimed);
    EXPECT_EQ(row->rewardLabel->text, "Done! New quests tomorrow");
}
