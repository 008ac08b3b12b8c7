/*
 * Boots the real game scene, plays it through taps, direct calls and posted events, and checks
 * what the HUD's nodes then show. The fixture starts a harness for each test and borrows the
 * database and HUD singletons from it. A typical test writes player data or taps a node, advances
 * frames so the scene can react, then reads labels, fills, scales or active flags back by path. Ad
 * results and the vibration platform are process-wide, so they are put back after each test. The
 * last test stands apart: it builds a harness per window size and compares the HUD's bars with the
 * projected tiles.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/MapManager.hpp"
#include "core/DatabaseManager.hpp"
#include "core/DateUtil.hpp"
#include "game/GameTimeManager.hpp"
#include "game/TimerManager.hpp"
#include "platform/hub/NotificationCenter.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "platform/sdk/AdNetwork.hpp"
#include "platform/sdk/Haptics.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiLayout.hpp"
#include "rules/AnimalLogic.hpp"
#include "rules/GoldLogic.hpp"
#include "rules/ToolLogic.hpp"
#include "services/VibrationWrapper.hpp"
#include "support/GameHarness.hpp"
#include "ui/DialogManager.hpp"
#include "ui/GoldRenderer.hpp"
#include "ui/MainOptionMenuCanvas.hpp"
#include "ui/UIDoubleButton.hpp"
#include "ui/UIManager.hpp"

using namespace Tumblepaw;
using UIModule::UIManager;

namespace {

// The real game scene with the tutorial carousel closed, driven through the HUD's nodes.
class HudTest : public ::testing::Test {
protected:
    GameHarness h;
    // Borrowed from the running game and null until SetUp has started it, as is hud; neither is
    // deleted here.
    DatabaseManager* db = nullptr;
    UIManager* hud = nullptr;

    // The order matters: ad and haptic state is cleared before the game starts, and the singletons
    // are fetched only once the scene exists. The carousel is skipped first because the tests tap
    // the HUD behind it.
    void SetUp() override {
        engine::AdNetwork::reset();
        engine::Haptics::clearHistory();
        VibrationWrapper::overridePlatform(true);  // haptic kinds play on phones only
        ASSERT_TRUE(h.start()) << h.error();
        h.step();
        tap("**/SkipButton");
        db = DatabaseManager::i();
        hud = UIManager::i();
        ASSERT_TRUE(db && hud);
    }
    void TearDown() override {
        engine::AdNetwork::reset();
        VibrationWrapper::overridePlatform(std::nullopt);
    }

    engine::SceneNode* hudNode(const std::string& path) { return hud->node()->find(path); }
    // Presses and releases at the centre of the node, the way a player taps it.
    void tap(const std::string& path) {
        // A failed ASSERT here returns from tap alone, so the calling test carries on and may
        // report later failures that stem from the missed tap.
        engine::SceneNode* n = h.find(path);
        ASSERT_NE(n, nullptr) << path;
        auto r = engine::UiLayout::screenRectTopLeft(*n);
        ASSERT_TRUE(r) << path;
        // The rectangle is left, top, width, height in top-left coordinates. One at 100, 40 sized
        // 60 by 20 is tapped at 130, 50. Press and release each get their own frame, so the game
        // sees them as separate events.
        float x = (*r)[0] + (*r)[2] / 2, y = (*r)[1] + (*r)[3] / 2;
        engine::Input::injectMouseDown(x, y);
        h.step();
        engine::Input::injectMouseUp(x, y);
        h.step();
    }
    // Neither the node nor its Text is checked for null, so a mistyped path crashes the run
    // instead of failing one test.
    std::string text(const std::string& path) { return hudNode(path)->getComponent<engine::Text>()->text; }
    // The canvas and its first child must both be active. Tests dismiss a dialog by switching off
    // that child only, so the canvas alone proves nothing.
    bool dialogShown() {
        auto* d = UIModule::DialogManager::i();
        return d && d->dialogCanvas && d->dialogCanvas->activeInHierarchy() &&
               d->dialogCanvas->child(0)->activeInHierarchy();
    }
};

}  // namespace

TEST_F(HudTest, ReadOutsFollowGoldIncomeDoubleModeAndTheDropTimer) {
    struct Case {
        double gold;
        bool doubleMode;
    } cases[] = {{5.5e6, true}, {1234, false}, {0, false}};
    // Gold that falls shows at once (a rise is gathered into the pill's once-a-second catch-up).
    db->playerData->gold = 6e6;
    // Waits just past one catch-up so the pill really shows 6e6. Each case below is then a fall
    // (6e6, 5.5e6, 1234, 0) and needs a single frame; a case that rises would need another wait.
    h.advance(UIModule::GoldRenderer::TICK + 0.05);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        db->playerData->gold = c.gold;
        // Double mode is set through its start date: now puts the game inside the window, while
        // the zero date is far outside it.
        db->userOptionData->lastDoubleDate = c.doubleMode
                                                 ? Quillon::DateUtil::getNow()
                                                 : engine::DateTime{0, engine::DateTime::Kind::Unspecified};
        h.step();
        EXPECT_EQ(text("Wrapper/Top/GoldBack/GoldLabel"), GoldLogic::getGoldStr(c.gold));
        // The base rate leaves doubling out, so the label must show twice it in double mode. The
        // check for more than zero matters because doubling nothing would look the same as not
        // doubling.
        double e = GoldLogic::getEarnGoldSeconds() * (c.doubleMode ? 2 : 1);
        EXPECT_GT(e, 0);
        EXPECT_EQ(text("Wrapper/Top/EarnBack/EarnLabel"), "+" + GoldLogic::getGoldStr(e) + "/s");
    }
    // Free a tile so the drop timer runs, then the bar follows it.
    db->boxItemDataList.clear();
    h.advance(0.5);
    // Fill and timer are read with no frame between them, so they describe the same moment and can
    // be compared directly.
    float fill = hudNode("Wrapper/Top/SpawnBar/Fill")->getComponent<engine::Image>()->fillAmount;
    EXPECT_FLOAT_EQ(fill, TimerManager::i()->getSpawnTimeNext());
}

TEST_F(HudTest, ShopBadgeMarksATopShopAnimalNeverBought) {
    engine::SceneNode* badge = hudNode("Wrapper/ButtonsBackground/ShopButton")->child(0);
    // An empty shop list leaves the badge as it was, and the buttons still show.
    badge->setActive(true);
    // Both flags start opposite to what a wrong handler would leave: a cleared badge or a still
    // hidden Double node would show up. No frame is stepped after the post, so the handler must
    // act during it.
    hudNode("Wrapper/Double")->setActive(false);
    ASSERT_TRUE(AnimalLogic::getShopAnimalMasterList().empty());
    engine::NotificationCenter::instance().post(nullptr, "onShopBuy");
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_TRUE(hudNode("Wrapper/Double")->activeSelf());

    struct Case {
        int playerLevel;
        int topShopCount;
        bool badge;
        const char* event;
    } cases[] = {{8, 0, true, "onLevelup"}, {8, 1, false, "onShopBuy"}, {9, 0, true, "onLevelup"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerLevel);
        db->playerData->level = c.playerLevel;
        // The list depends on the player level, so it is fetched after the level is set. Its last
        // entry is the top animal, whose purchase count decides the badge: at level 8, none bought
        // shows it and one bought hides it.
        auto list = AnimalLogic::getShopAnimalMasterList();
        ASSERT_FALSE(list.empty());
        AnimalLogic::getPlayerAnimalData(list.back()->level)->shopCount = c.topShopCount;
        engine::NotificationCenter::instance().post(nullptr, c.event);
        EXPECT_EQ(badge->activeSelf(), c.badge);
    }
}

TEST_F(HudTest, SpeedUpTapsHurryTheTimerSquashTheButtonAndMergeCloseHaptics) {
    engine::SceneNode* button = hudNode("Wrapper/ButtonsBackground/SpeedUpButton");
    int fast = db->userConfigData->fastCount;
    h.advance(0.2);
    tap("**/SpeedUpButton");
    // The frame after a tap is a whole second of game time.
    EXPECT_FLOAT_EQ(GameTimeManager::i()->deltaTime, 1.0f);
    // No frame passes between the two taps, so both count towards fastCount but only the first
    // plays a haptic.
    hud->tapBaketsu(button);  // within 0.05 s of the first
    EXPECT_EQ(db->userConfigData->fastCount, fast + 2);
    EXPECT_EQ(engine::Haptics::history(), std::vector<int>{engine::Haptics::LIGHT_IMPACT});
    // One frame catches the squash under way, wider and lower than normal; the quarter second
    // after it is enough to return to full size. That wait also lets the next tap play its haptic.
    h.step();
    EXPECT_GT(button->localScale.x, 1.0f);
    EXPECT_LT(button->localScale.y, 1.0f);
    h.advance(0.25);
    EXPECT_FLOAT_EQ(button->localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(button->localScale.y, 1.0f);
    hud->tapBaketsu(button);
    EXPECT_EQ(engine::Haptics::history().size(), 2u);

    // With vibration off the taps still hurry the timer but play nothing.
    db->userConfigData->vibration = false;
    // The pause rules out tap spacing as the cause of the silence, leaving the vibration setting.
    // The count still reaches four: one tap through input and three direct calls.
    h.advance(0.2);
    hud->tapBaketsu(button);
    EXPECT_EQ(engine::Haptics::history().size(), 2u);
    EXPECT_EQ(db->userConfigData->fastCount, fast + 4);
}

TEST_F(HudTest, ToolsFanOpensFromTheButtonAndClosesBackIntoIt) {
    engine::SceneNode* list = hudNode("Wrapper/Tools/ToolList");
    engine::SceneNode* button = hudNode("Wrapper/Tools/ToolsButton");
    ASSERT_GT(list->childCount(), 0u);
    engine::SceneNode* entry = list->child(0);
    // Points at the entry's open position and is read again after the fan opens. It must differ
    // from the button's position, or the checks for open and closed places could not be told
    // apart.
    const engine::Vec2* open = hud->toolsPosition(entry);
    ASSERT_NE(open, nullptr);
    EXPECT_NE(*open, button->localPosition.xy());
    EXPECT_FALSE(list->activeSelf());
    EXPECT_FALSE(hud->toolsShowing);

    // Closing a closed fan keeps it closed.
    hud->hideTools();
    h.advance(0.3);
    EXPECT_FALSE(list->activeSelf());

    tap("**/ToolsButton");
    EXPECT_TRUE(hud->toolsShowing);
    EXPECT_TRUE(list->activeSelf());
    h.advance(0.3);
    EXPECT_EQ(entry->localPosition.xy(), *open);

    tap("**/ToolsButton");
    EXPECT_FALSE(hud->toolsShowing);
    EXPECT_TRUE(list->activeSelf());  // until the entries are back in the button
    h.advance(0.3);
    EXPECT_FALSE(list->activeSelf());
    EXPECT_EQ(entry->localPosition.xy(), button->localPosition.xy());

    // Hiding switches off the HUD's first child and leaves its own node alone; both calls take
    // effect without a frame.
    hud->hide();
    EXPECT_FALSE(hud->node()->child(0)->activeSelf());
    hud->show();
    EXPECT_TRUE(hud->node()->child(0)->activeSelf());
}

TEST_F(HudTest, EveryFanEntryIsLabelledAndClosesTheFanWhenItOpensItsScreen) {
    struct Case {
        const char* entry;
        const char* caption;
        const char* screen;  // the wrapper that shows
    } cases[] = {{"SettingMenuButton", "Settings", "UISettingCanvas/Wrapper"},
                 {"MissionButton", "Missions", "MissionCanvas/Wrapper"},
                 {"MiniGameButton", "Games", "MiniGameMenuCanvas/Wrapper"},
                 {"UpgradeButton", "Upgrades", "UpgradeCanvas/Wrapper"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        tap("**/ToolsButton");
        // Lets the entries reach their open places first, since tap aims at where the node is at
        // that moment.
        h.advance(0.3);
        engine::SceneNode* entry = hudNode(std::string("Wrapper/Tools/ToolList/") + c.entry);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->find("Caption/Label")->getComponent<engine::Text>()->text, c.caption);
        tap(std::string("**/") + c.entry);
        EXPECT_FALSE(hud->toolsShowing);
        h.advance(0.3);
        EXPECT_FALSE(hudNode("Wrapper/Tools/ToolList")->activeSelf());
        engine::SceneNode* screen = h.find(c.screen);
        ASSERT_NE(screen, nullptr);
        EXPECT_TRUE(screen->activeInHierarchy());
        // Closes the screen by hand so it cannot cover the tools button when the next case taps
        // it.
        screen->setActive(false);
    }
}

TEST_F(HudTest, SellAreaTogglesOnlyWhenItsStateDiffers) {
    auto* menu = MainOptionMenuCanvas::i();
    ASSERT_NE(menu, nullptr);
    engine::SceneNode* area = menu->sellWrapper.get();
    ASSERT_NE(area, nullptr);
    EXPECT_FALSE(area->activeSelf());
    // The repeated values show that asking for the current state changes nothing, where a plain
    // flip would fail on the second true.
    for (bool b : {true, true, false, false, true}) {
        menu->toggleSell(b);
        EXPECT_EQ(area->activeSelf(), b);
    }
}

TEST_F(HudTest, DoubleButtonOffersAVideoAndOnlyAWatchedOneStartsTheWindow) {
    engine::SceneNode* node = hudNode("Wrapper/Double/DoubleButton");
    auto* dbl = node->getComponent<UIDoubleButton>();
    ASSERT_NE(dbl, nullptr);
    EXPECT_TRUE(dbl->btn->interactable);

    tap("**/DoubleButton");
    EXPECT_TRUE(dialogShown());

    using Res = QuillonAD::ADService::RewardRes;
    // Only OK starts the window and adds a reward, and only LOAD raises a notice. OK must stay
    // last: the window it starts is still running afterwards, so any later case expecting no
    // double mode would fail.
    struct Case {
        Res res;
        bool starts;
        bool errorDialog;
    } cases[] = {{Res::CANCEL, false, false},
                 {Res::NETWORK, false, false},
                 {Res::LOAD, false, true},
                 {Res::OK, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.res));
        UIModule::DialogManager::i()->dialogCanvas->child(0)->setActive(false);
        int rewards = db->userConfigData->rewardCount;
        UIDoubleButton::onRewardRes(c.res);
        EXPECT_EQ(ToolLogic::isDoubleMode(), c.starts);
        EXPECT_EQ(db->userConfigData->rewardCount, rewards + (c.starts ? 1 : 0));
        EXPECT_EQ(dialogShown(), c.errorDialog);
    }
    // "CANCEL" in the offer asks for no video.
    UIModule::DialogManager::i()->dialogCanvas->child(0)->setActive(false);
    // With no video available, a request shows itself as a notice. That separates the two answers:
    // 1 leaves the dialog closed, 0 asks for a video and brings the notice up.
    engine::AdNetwork::forceReward(engine::RewardOutcome::NotLoaded);
    UIDoubleButton::onDialogResponse(1);
    EXPECT_FALSE(dialogShown());
    UIDoubleButton::onDialogResponse(0);
    EXPECT_TRUE(dialogShown());  // no video ready: the load-error notice

    // While the window runs the button is dead and a click offers nothing.
    UIModule::DialogManager::i()->dialogCanvas->child(0)->setActive(false);
    h.advance(1.1);
    EXPECT_FALSE(dbl->btn->interactable);
    EXPECT_GT(dbl->overlay->fillAmount, 0.98f);
    // Called directly, which bypasses the disabled button, so onClick itself has to refuse while
    // the window runs.
    dbl->onClick();
    EXPECT_FALSE(dialogShown());
}

TEST_F(HudTest, SortButtonPutsTheHighestAnimalOnTheFirstTile) {
    std::shared_ptr<AnimalData> top;
    // The cast gives null for items that are not animals, and the last animal found wins. Level 5
    // has to beat the other animals on the starting board for the sort to put this one first.
    for (auto& item : db->boxItemDataList)
        if (auto a = std::dynamic_pointer_cast<AnimalData>(item)) top = a;
    ASSERT_TRUE(top);
    top->level = 5;
    std::shared_ptr<BoxData> first;
    // First means the highest y, then the lowest x, among tiles that are not closed. Of (1,2),
    // (0,2) and (0,3) it is (0,3); without that one, (0,2).
    for (auto& b : db->boxDataList)
        if (b->boxType != BoxType::CLOSED &&
            (!first || b->y > first->y || (b->y == first->y && b->x < first->x)))
            first = b;
    ASSERT_TRUE(first);
    // If the animal already stood on the first tile, the test would pass without any sorting.
    ASSERT_NE(top->boxMasterId, first->boxMasterId);
    tap("**/SortButton");
    EXPECT_EQ(top->boxMasterId, first->boxMasterId);
}

// The HUD sits above and below the island on tall, reference and wide windows alike.
TEST(HudLayoutTest, LeavesTheIslandVisibleOnEveryWindowShape) {
    struct Case {
        int width, height;
    } cases[] = {{540, 960}, {540, 1170}, {720, 960}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        GameHarness h(GameHarness::Options{.width = c.width, .height = c.height});
        ASSERT_TRUE(h.start()) << h.error();
        h.step(3);
        // These rectangles measure y upwards from the bottom, unlike the one tap uses. So top->y
        // is the lower edge of the top bar, and bottom->y + bottom->h the upper edge of the button
        // bar. Half a pixel is allowed for rounding at the window's edges.
        auto top = engine::UiLayout::screenRect(*h.find("UIManager/Wrapper/Top"));
        auto bottom = engine::UiLayout::screenRect(*h.find("UIManager/Wrapper/ButtonsBackground"));
        ASSERT_TRUE(top && bottom);
        EXPECT_LE(top->y + top->h, c.height + 0.5f);
        EXPECT_GE(bottom->y, -0.5f);
        const engine::Camera* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        int tiles = 0;
        for (auto& ref : MapManager::i()->boxObjectList) {
            auto data = MapManager::getBoxData(ref.get());
            // Closed tiles are left out, so the bars may overlap them.
            if (!data || data->boxType == BoxType::CLOSED) continue;
            ++tiles;
            engine::Vec3 p = ref->position();
            // A tile reaches about a third of a unit above and below its centre.
            float high = cam->worldToScreenPoint({p.x, p.y + 0.35f, 0}).y;
            float low = cam->worldToScreenPoint({p.x, p.y - 0.35f, 0}).y;
            EXPECT_LT(high, top->y);
            EXPECT_GT(low, bottom->y + bottom->h);
        }
        // Without an open tile the loop would check nothing and still pass.
        EXPECT_GT(tiles, 0);
    }
}
