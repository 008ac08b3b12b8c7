#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DatabaseManager.hpp"
#include "master/MasterManager.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "support/GameHarness.hpp"
#include "ui/MissionCanvas.hpp"
#include "ui/MissionLogic.hpp"
#include "ui/MissionNode.hpp"

using namespace Tumblepaw;

namespace {

std::shared_ptr<const MissionMaster> mission(MissionCategory c, std::string text, float tuto) {
    auto m = std::make_shared<MissionMaster>();
    m->category = c;
    m->mission_name = std::move(text);
    m->target_value_tuto = tuto;
    return m;
}

class MissionTest : public ::testing::Test {
protected:
    GameHarness h;
    DatabaseManager* db = nullptr;
    MissionCanvas* canvas = nullptr;
    decltype(MasterManager::missionMasterList) shipped;

    void SetUp() override {
        ASSERT_TRUE(h.start()) << h.error();
        h.step(2);
        db = DatabaseManager::i();
        shipped = MasterManager::missionMasterList;
        auto all = h.scene().findObjectsOfType<MissionCanvas>(true);
        ASSERT_EQ(all.size(), 1u);
        canvas = all.front();
    }
    void TearDown() override { MasterManager::missionMasterList = shipped; }

    // Through the tools fan, the way a player reaches the screen.
    void openFromHud() {
        h.find("**/ToolsButton")->getComponent<engine::Button>()->onClick.invoke();
        h.step();
        ASSERT_NE(h.find("**/MissionButton"), nullptr);
        h.find("**/MissionButton")->getComponent<engine::Button>()->onClick.invoke();
        h.step();
    }
    MissionNode* row(size_t i) { return canvas->nodeList.at(i)->getComponent<MissionNode>(); }
};

TEST_F(MissionTest, FreshPlayerSeesEveryCategoryOnceAtRankZero) {
    EXPECT_FALSE(canvas->wrapper->activeSelf());
    EXPECT_TRUE(db->playerMissionDataList.empty());
    openFromHud();
    ASSERT_TRUE(canvas->wrapper->activeSelf());

    struct Row {
        MissionCategory category;
        const char* text;
    };
    const std::vector<Row> expected{{MissionCategory::TAP, "Tap 50 times"},
                                    {MissionCategory::LV, "Reach level 3"},
                                    {MissionCategory::SHOP, "Buy 5 dogs in the shop"},
                                    {MissionCategory::MERGE, "Merge 10 times"},
                                    {MissionCategory::RETENSION, "Play on 2 days"}};
    ASSERT_EQ(canvas->nodeList.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        MissionNode* r = row(i);
        EXPECT_TRUE(r->node()->activeSelf());
        EXPECT_EQ(r->node()->parent(), canvas->scrollContent.get());
        EXPECT_EQ(r->missionMaster->category, expected[i].category);
        EXPECT_EQ(r->rankLabel->text, "0");
        EXPECT_EQ(r->missionLabel->text, expected[i].text);
        EXPECT_FLOAT_EQ(r->fillImage->fillAmount, 0.15f);
    }
    // The template stays hidden, and opening made one record per category.
    EXPECT_FALSE(canvas->scrollContent->find("Node")->activeSelf());
    EXPECT_EQ(db->playerMissionDataList.size(), expected.size());

    // The close button hides the screen; opening again does not build a second set of rows.
    canvas->node()
        ->find("Wrapper/ItemMenuPanel/CloseButton")
        ->getComponent<engine::Button>()
        ->onClick.invoke();
    EXPECT_FALSE(canvas->wrapper->activeSelf());
    openFromHud();
    EXPECT_EQ(canvas->nodeList.size(), expected.size());
    EXPECT_EQ(canvas->scrollContent->children().size(), expected.size() + 1);
}

TEST_F(MissionTest, CategoryWithoutMasterRowGetsNoRow) {
    MasterManager::missionMasterList = {mission(MissionCategory::MERGE, "Merge [p1] times", 4),
                                        mission(MissionCategory::TAP, "Tap [p1] times", 7)};
    canvas->show();
    ASSERT_EQ(canvas->nodeList.size(), 2u);
    // Rows follow the screen's category order, not the table's.
    EXPECT_EQ(row(0)->missionLabel->text, "Tap 7 times");
    EXPECT_EQ(row(1)->missionLabel->text, "Merge 4 times");
}

TEST_F(MissionTest, LookupsTakeTheFirstRowAndCreateRecordsOnce) {
    auto first = mission(MissionCategory::SHOP, "first", 1);
    MasterManager::missionMasterList = {first, mission(MissionCategory::SHOP, "second", 2)};
    EXPECT_EQ(MissionLogic::getMissionMaster(MissionCategory::SHOP), first);
    EXPECT_EQ(MissionLogic::getMissionMaster(MissionCategory::LV), nullptr);

    auto record = MissionLogic::getMissionData(MissionCategory::LV);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->category, MissionCategory::LV);
    EXPECT_EQ(record->rank, 0);
    record->rank = 4;
    EXPECT_EQ(MissionLogic::getMissionData(MissionCategory::LV), record);
    EXPECT_EQ(db->playerMissionDataList.size(), 1u);
}

TEST_F(MissionTest, RowTextExpandsMarkupAndWritesTargetsWithoutTrailingZeros) {
    struct Case {
        const char* name;
        float tuto;
        const char* shown;
    };
    const Case cases[] = {
        {"Tap [p1] times", 3, "Tap 3 times"},
        {"Walk [p1] km", 2.5f, "Walk 2.5 km"},
        {"Tap [p1] times", 1000000, "Tap 1000000 times"},
        {"Just play<c> then rest<br>again", 9, "Just play, then rest\nagain"},
    };
    canvas->show();
    ASSERT_FALSE(canvas->nodeList.empty());
    MissionNode* r = row(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        r->init(mission(MissionCategory::TAP, c.name, c.tuto));
        r->render();
        EXPECT_EQ(r->missionLabel->text, c.shown);
    }
}

TEST(MissionRecordTest, RecordsStartOverAfterARestart) {
    const std::string dir = ::testing::TempDir() + "mission_restart";
    {
        GameHarness h({.dataDir = dir});
        ASSERT_TRUE(h.start()) << h.error();
        h.step(2);
        MissionLogic::getMissionData(MissionCategory::TAP)->rank = 3;
        DatabaseManager::i()->save();
        h.step(2);
    }
    GameHarness h({.dataDir = dir});
    ASSERT_TRUE(h.start()) << h.error();
    h.step(2);
    EXPECT_TRUE(DatabaseManager::i()->playerMissionDataList.empty());
    EXPECT_EQ(MissionLogic::getMissionData(MissionCategory::TAP)->rank, 0);
}

}  // namespace
