/*
 * Checks the row of tool slots in a running game: which icon each slot shows, when it appears and
 * goes, and what remaining time it prints. The fixture starts the game through the harness and
 * finds the scene's one panel. The tests then write straight into the user data that marks a tool
 * as running and advance the game, so the panel's own update has to pick the change up. Slots are
 * looked up by drop type, except in the test of their order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/DatabaseManager.hpp"
#include "core/DateUtil.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "rules/ToolLogic.hpp"
#include "support/GameHarness.hpp"
#include "ui/FunctionGroup.hpp"
#include "ui/FunctionNode.hpp"

using namespace Tumblepaw;

namespace {

class ToolsPanelTest : public ::testing::Test {
protected:
    GameHarness h;
    DatabaseManager* db = nullptr;
    FunctionGroup* panel = nullptr;
    std::string templateIcon;

    void SetUp() override {
        ASSERT_TRUE(h.start()) << h.error();
        h.step(2);
        db = DatabaseManager::i();
        auto groups = h.scene().findObjectsOfType<FunctionGroup>(true);
        ASSERT_EQ(groups.size(), 1u);
        panel = groups.front();
        // Taken before a tool runs. A case with an empty sprite name is compared with this icon,
        // so it has to be the untouched one of the hidden template.
        templateIcon = panel->node()->child(0)->child(0)->getComponent<engine::Image>()->sprite;
    }
    // Finds the slot by its type, not its place in the row, and returns its first child, the part
    // that is switched on and off. Null when no slot has that type.
    engine::SceneNode* holder(DropType type) {
        for (auto& slot : panel->nodeList)
            if (slot->getComponent<FunctionNode>()->dropType == type) return slot->child(0);
        return nullptr;
    }
};

TEST_F(ToolsPanelTest, SevenEmptySlotsInTheirOrderWithNoToolRunning) {
    ASSERT_EQ(panel->nodeList.size(), FunctionGroup::ORDER.size());
    EXPECT_FALSE(panel->node()->child(0)->activeSelf());  // the template stays hidden
    for (size_t i = 0; i < panel->nodeList.size(); ++i) {
        engine::SceneNode* slot = panel->nodeList[i].get();
        SCOPED_TRACE(i);
        EXPECT_EQ(slot->getComponent<FunctionNode>()->dropType, FunctionGroup::ORDER[i]);
        EXPECT_TRUE(slot->activeSelf());
        EXPECT_FALSE(slot->child(0)->activeSelf());
        // The row keeps its shape: every slot has a place of its own, left to right.
        if (i > 0) {
            EXPECT_GT(slot->localPosition.x, panel->nodeList[i - 1]->localPosition.x);
        }
    }
}

TEST_F(ToolsPanelTest, ARunningToolShowsItsIconAtTheNextRefreshAndClearsWhenItEnds) {
    struct Case {
        DropType type;
        std::function<void(bool)> run;  // starts (true) or ends (false) the tool's window
        std::string sprite;             // empty: the template's own icon
    };
    auto now = [] { return Quillon::DateUtil::getNow(); };
    // Zero ticks lies so far back that a window counted from it is long over, so writing this date
    // ends a tool without waiting for its time to run out.
    auto past = engine::DateTime{0, engine::DateTime::Kind::Local};
    // Four tools run from a start date and three from a level, where 0 means not running. Each
    // entry hides that difference behind run, so one loop can test them all.
    const Case cases[] = {
        {DropType::HOLD, [&](bool on) { db->userOptionData->holdButtonFreeDate = on ? now() : past; },
         "Sprites/status_AutoFast"},
        {DropType::NO_ADS, [&](bool on) { db->userOptionData->noAdsFreeDate = on ? now() : past; }, ""},
        {DropType::QUICK_MERGE, [&](bool on) { db->userOptionData->quickMergeFreeDate = on ? now() : past; },
         "Sprites/status_AutoMerge"},
        {DropType::DOUBLE_MODE, [&](bool on) { db->userOptionData->lastDoubleDate = on ? now() : past; },
         "Sprites/status_Earnx2"},
        {DropType::SPANW_LEVEL, [&](bool on) { db->userToolData->spawnLevel = on ? 1 : 0; },
         "Sprites/status_SpawnLvUp"},
        {DropType::SPAWN_SPEED, [&](bool on) { db->userToolData->spawnSpeed = on ? 1 : 0; },
         "Sprites/status_SpeedUP"},
        {DropType::GIFT_RATE, [&](bool on) { db->userToolData->gitfRate = on ? 1 : 0; },
         "Sprites/status_DoubleGifts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        engine::SceneNode* icon = holder(c.type);
        ASSERT_NE(icon, nullptr);
        c.run(true);
        // The data alone changes nothing on screen; the time advanced has to reach the panel's
        // next refresh.
        h.advance(1.1);
        ASSERT_TRUE(icon->activeSelf());
        const std::string want = c.sprite.empty() ? templateIcon : c.sprite;
        EXPECT_EQ(icon->getComponent<engine::Image>()->sprite, want);
        // The icon's child is a picture of its own and must change together with it.
        EXPECT_EQ(icon->child(0)->getComponent<engine::Image>()->sprite, want);
        c.run(false);
        h.advance(1.1);
        EXPECT_FALSE(icon->activeSelf());
    }
}

TEST_F(ToolsPanelTest, AFreeWindowShowsTheTimeItHasLeftAndABoughtLevelNone) {
    // A hidden pill gives "-", which keeps it apart from a shown pill whose text is empty.
    auto rest = [&](DropType type) {
        engine::SceneNode* pill = holder(type)->find("RestBack");
        return pill->activeSelf() ? pill->find("Rest")->getComponent<engine::Text>()->text : std::string("-");
    };
    engine::DateTime minuteAgo = Quillon::DateUtil::getNow();
    // A second has 10,000,000 ticks, so this goes back 600,000,000 ticks, one minute.
    minuteAgo.ticks -= 60LL * 10'000'000;
    db->userOptionData->lastDoubleDate = minuteAgo;
    // The free window for speed is kept in the option data, apart from the bought speed level in
    // the tool data that the test above sets.
    db->userOptionData->spawnSpeedFree = 1;
    db->userOptionData->spawnSpeedFreeDate = minuteAgo;
    db->userToolData->spawnLevel = 1;  // bought: no end to show
    h.advance(1.1);
    // A minute of the window is used up. Building the expected text with restText keeps the check
    // independent of how long BASE_TIME is.
    EXPECT_EQ(rest(DropType::DOUBLE_MODE), FunctionNode::restText(ToolLogic::BASE_TIME - 60));
    EXPECT_EQ(rest(DropType::SPAWN_SPEED), FunctionNode::restText(ToolLogic::BASE_TIME - 60));
    EXPECT_EQ(rest(DropType::SPANW_LEVEL), "-");
    EXPECT_EQ(FunctionNode::restText(120), "2:00");
    // A part of a second counts as a whole one: 59.2 goes up to 60 and prints as 1:00. Nothing
    // left prints no text at all, not 0:00.
    EXPECT_EQ(FunctionNode::restText(59.2), "1:00");
    EXPECT_EQ(FunctionNode::restText(0), "");
}

}  // namespace
