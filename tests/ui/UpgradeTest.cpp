/*
 * Checks upgrades bought with gold, from the button press to their effect on the tools after a
 * restart. The first test goes through the screens with injected mouse presses, the second buys
 * through the upgrade logic directly and then resets the game, and the last reads prices without
 * starting a game. The fixture raises the player's level and skips the tutorial before each test
 * that uses it.
 */
#include <gtest/gtest.h>

#include "core/DatabaseManager.hpp"
#include "game/DebugManager.hpp"
#include "platform/input/Input.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiLayout.hpp"
#include "rules/AnimalLogic.hpp"
#include "rules/ToolLogic.hpp"
#include "rules/UpgradeLogic.hpp"
#include "support/GameHarness.hpp"
#include "ui/UpgradeCanvas.hpp"

using namespace Tumblepaw;
using Kind = UpgradeLogic::Kind;

namespace {

class UpgradeTest : public ::testing::Test {
protected:
    GameHarness h;
    DatabaseManager* db = nullptr;
    void SetUp() override {
        ASSERT_TRUE(h.start()) << h.error();
        h.step(2);
        db = DatabaseManager::i();
        db->playerData->level = 12;
        press("**/SkipButton");  // the new game's tutorial
        h.advance(0.5);
    }
    // Clicks the middle of the node's rectangle, given as x, y, width and height: one at 100, 40
    // that is 60 by 20 is clicked at 130, 50. Press and release fall in separate frames, so the
    // game sees both. A failed ASSERT here leaves only this helper, and the calling test goes on.
    void press(const std::string& path) {
        engine::SceneNode* n = h.find(path);
        ASSERT_NE(n, nullptr) << path;
        auto r = engine::UiLayout::screenRectTopLeft(*n);
        ASSERT_TRUE(r) << path;
        const float x = (*r)[0] + (*r)[2] / 2, y = (*r)[1] + (*r)[3] / 2;
        engine::Input::injectMouseDown(x, y);
        h.step();
        engine::Input::injectMouseUp(x, y);
        h.step();
    }
    std::string row(const char* button, const char* child) {
        return h.find(std::string("UpgradeCanvas/Wrapper/Panel/") + button + "/" + child)
            ->getComponent<engine::Text>()
            ->text;
    }
};

}  // namespace

// Bought from the tools fan with gold, each level dearer than the last; without the gold the row
// can't be pressed.
TEST_F(UpgradeTest, GoldBuysLevelsFromTheToolsFanAtRisingPrices) {
    // Kept from before the purchase, because the price changes as soon as the level does.
    const double first = UpgradeLogic::price(Kind::DROP_LEVEL);
    // Enough for one level and not for two: half the first price is left, and the next level costs
    // more than the first.
    db->playerData->gold = first * 1.5;
    press("UIManager/Wrapper/Tools/ToolsButton");
    h.advance(0.6);
    press("UIManager/Wrapper/Tools/ToolList/UpgradeButton");
    h.advance(0.6);
    ASSERT_TRUE(h.scene().findObjectOfType<UIModule::UpgradeCanvas>()->isShowing());
    EXPECT_EQ(row("DropLevelButton", "Label"), "Drop level 0");
    press("UpgradeCanvas/Wrapper/Panel/DropLevelButton");
    EXPECT_EQ(UpgradeLogic::level(Kind::DROP_LEVEL), 1);
    EXPECT_DOUBLE_EQ(db->playerData->gold, first * 0.5);
    EXPECT_EQ(row("DropLevelButton", "Label"), "Drop level 1");
    EXPECT_GT(UpgradeLogic::price(Kind::DROP_LEVEL), first);
    // Not enough gold for the next: the press does nothing.
    EXPECT_FALSE(h.find("UpgradeCanvas/Wrapper/Panel/DropLevelButton")
                     ->getComponent<engine::Button>()
                     ->isInteractable());
    press("UpgradeCanvas/Wrapper/Panel/DropLevelButton");
    EXPECT_EQ(UpgradeLogic::level(Kind::DROP_LEVEL), 1);
    EXPECT_DOUBLE_EQ(db->playerData->gold, first * 0.5);
}

// The levels outlive a restart: the new run drops higher dogs, sooner, and its tool slots say so.
TEST_F(UpgradeTest, UpgradesSurviveARestartAndKeepWorking) {
    for (Kind k : UpgradeLogic::KINDS) {
        // Exactly the price, so the purchase must succeed with nothing to spare, and each kind is
        // paid for apart from the others.
        db->playerData->gold = UpgradeLogic::price(k);
        ASSERT_TRUE(UpgradeLogic::buy(k));
    }
    h.scene().findObjectOfType<DebugManager>()->reset();
    h.step(2);
    // Fetched again after the reset, since the pointer taken in SetUp belongs to the run before
    // it.
    DatabaseManager* fresh = DatabaseManager::i();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->playerData->level, 1) << "a new run";
    for (Kind k : UpgradeLogic::KINDS) EXPECT_EQ(UpgradeLogic::level(k), 1);
    fresh->playerData->level = 6;
    EXPECT_EQ(ToolLogic::getSpawnLevel(), 1);
    // One bought level reads as 2 here but as 1 for the spawn level: speed and gifts count from 1,
    // the spawn level from 0. That is also why their top level is 9 under a ceiling of 10.
    EXPECT_EQ(ToolLogic::getSpawnSpeed(), 2);
    EXPECT_EQ(ToolLogic::getGiftRate(), 2);
    EXPECT_EQ(AnimalLogic::makeAnimal()->level, 2);
}

TEST(UpgradeLogicTest, PricesRiseWithEachLevelAndStopAtTheTop) {
    for (Kind k : UpgradeLogic::KINDS) {
        SCOPED_TRACE(static_cast<int>(k));
        // Stops below the top level, whose price is 0 because nothing is left to buy. With a top
        // of 9 the last pair compared is levels 8 and 7.
        for (int l = 1; l < UpgradeLogic::maxLevel(k); ++l)
            EXPECT_GT(UpgradeLogic::priceAt(k, l), UpgradeLogic::priceAt(k, l - 1));
        EXPECT_EQ(UpgradeLogic::priceAt(k, UpgradeLogic::maxLevel(k)), 0);
    }
    // Speed and gifts stop where the tools' own ceiling of 10 does.
    EXPECT_EQ(UpgradeLogic::maxLevel(Kind::DROP_SPEED), 9);
    EXPECT_EQ(UpgradeLogic::maxLevel(Kind::GIFT_RATE), 9);
}
