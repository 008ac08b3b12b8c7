#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "core/DatabaseManager.hpp"
#include "platform/input/Gamepad.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/UiLayout.hpp"
#include "presentation/KeyboardFocus.hpp"
#include "support/GameHarness.hpp"
#include "ui/AnimalLevelupCanvas.hpp"
#include "ui/DailyGiftCanvas.hpp"
#include "ui/DexCanvas.hpp"
#include "ui/MissionCanvas.hpp"
#include "ui/UIAnimalShopCanvas.hpp"
#include "ui/UIManager.hpp"

using engine::Gamepad;
using Tumblepaw::DatabaseManager;
using Tumblepaw::KeyboardFocus;

namespace {

// A fresh game on a handheld's window, played with nothing but a pad.
class GamepadWalkTest : public ::testing::Test {
protected:
    std::unique_ptr<GameHarness> h;
    KeyboardFocus* focus = nullptr;

    void SetUp() override {
        GameHarness::Options o;
        o.width = 1280;
        o.height = 800;
        h = std::make_unique<GameHarness>(o);
        ASSERT_TRUE(h->start()) << h->error();
        h->step(2);
        focus = h->scene().findObjectOfType<KeyboardFocus>();
        ASSERT_NE(focus, nullptr);
    }
    void TearDown() override { Gamepad::reset(); }

    void pad(const char* button, double settle = 0.05) {
        ASSERT_TRUE(Gamepad::injectButton(button)) << button;
        h->advance(settle);
    }
    std::string focused() const { return focus->focused() ? focus->focused()->name : std::string(); }
    // Steers the ring onto the control of that name the way a player would, pushing the d-pad
    // towards where it is seen. False when the ring never gets there.
    bool reach(const std::string& name) {
        for (int step = 0; step < 40; ++step) {
            if (focused() == name) return true;
            engine::SceneNode* target = nullptr;
            for (engine::SceneNode* n : KeyboardFocus::controls())
                if (n->name == name && !target) target = n;
            if (!target) return false;
            auto to = engine::UiLayout::screenRect(*target);
            std::optional<engine::Rect> from;
            if (focus->focused()) from = engine::UiLayout::screenRect(*focus->focused());
            const engine::Vec2 at =
                from ? from->center()
                     : engine::Vec2{engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
            const engine::Vec2 d = to->center() - at;
            // Left and right move a slider, so past one a player goes up or down.
            const bool slider = focus->focused() && focus->focused()->getComponent<engine::Slider>();
            const bool across = std::fabs(d.x) > std::fabs(d.y) && !(slider && std::fabs(d.y) > 1);
            pad(across ? (d.x > 0 ? "dpright" : "dpleft") : (d.y > 0 ? "dpup" : "dpdown"));
        }
        return focused() == name;
    }
    // Reaches the control and presses it with A.
    void press(const std::string& name, double settle = 0.6) {
        ASSERT_TRUE(reach(name)) << name << " can't be reached; the ring is on '" << focused() << "'";
        pad("a", settle);
    }
    void openTool(const std::string& button) {
        auto* ui = Tumblepaw::UIModule::UIManager::i();
        if (!ui->toolsShowing) pad("start", 0.4);
        ASSERT_TRUE(ui->toolsShowing) << "Start opens the tools";
        press(button);
    }
};

TEST_F(GamepadWalkTest, EveryScreenIsPlayedByPadAloneFromAFreshGame) {
    DatabaseManager* db = DatabaseManager::i();
    // The tutorial's carousel, page by page.
    engine::SceneNode* carousel = h->find("UITutorialCanvas/Carousel");
    ASSERT_TRUE(carousel && carousel->activeInHierarchy());
    for (int page = 0; page < 3 && carousel->activeInHierarchy(); ++page) press("OKButton", 0.4);
    EXPECT_FALSE(carousel->activeInHierarchy()) << "the carousel is still open";

    // A merge with the board cursor: A shows it on a dog and picks that dog, the d-pad moves it to
    // the next dog, A drops it there.
    const int level = db->playerData->level;
    pad("a");
    ASSERT_NE(focus->boardTile(), 0) << "no board cursor";
    pad("a");
    bool merged = false;
    for (const char* dir : {"dpright", "dpleft", "dpup", "dpdown"}) {
        pad(dir);
        pad("a", 0.8);
        if (db->playerData->level > level) {
            merged = true;
            break;
        }
        pad("b");
        pad("a");  // pick the dog under the cursor again
    }
    ASSERT_TRUE(merged) << "no merge by pad";
    auto* card = h->scene().findObjectOfType<Tumblepaw::UIModule::AnimalLevelupCanvas>(true);
    ASSERT_TRUE(card && card->node()->activeInHierarchy()) << "no new level's card";
    EXPECT_EQ(Gamepad::rumbles(), 2) << "the merge and the new level rumble the pad";
    press("CloseButton");
    EXPECT_FALSE(card->node()->activeInHierarchy()) << "the new level's card didn't close";

    // The shop by Y: the ring starts on it, a row's picture opens its dog's card, B closes both.
    pad("y", 0.6);
    auto* shop = Tumblepaw::UIModule::UIAnimalShopCanvas::find();
    ASSERT_TRUE(shop->isShowing()) << "Y opens the shop";
    EXPECT_NE(focus->focused(), nullptr) << "the shop opened without the ring";
    press("Icon");
    auto* dex = Tumblepaw::DexCanvas::find();
    EXPECT_TRUE(dex && dex->isShowing()) << "the dog's card didn't open";
    pad("b", 0.6);
    EXPECT_TRUE(shop->isShowing()) << "B closed more than the card";
    pad("b", 0.6);
    EXPECT_FALSE(shop->isShowing()) << "B closes the shop";

    // Settings from the tools fan (Start): the vibration switch flips with A.
    openTool("SettingMenuButton");
    engine::SceneNode* settings = h->find("UISettingCanvas/Wrapper");
    ASSERT_TRUE(settings->activeInHierarchy()) << "settings didn't open";
    const bool vibration = db->userConfigData->vibration;
    press("Toggle", 0.2);
    EXPECT_NE(db->userConfigData->vibration, vibration) << "the vibration switch didn't flip";
    pad("b", 0.6);
    EXPECT_FALSE(settings->activeInHierarchy()) << "B closes the settings";

    // Missions, and the daily gift claimed.
    openTool("MissionButton");
    auto* missions = h->scene().findObjectOfType<Tumblepaw::MissionCanvas>(true);
    ASSERT_TRUE(missions->isShowing()) << "missions didn't open";
    pad("b", 0.6);
    EXPECT_FALSE(missions->isShowing());
    openTool("DailyGiftButton");
    auto* gift = h->scene().findObjectOfType<Tumblepaw::UIModule::DailyGiftCanvas>(true);
    ASSERT_TRUE(gift->isShowing()) << "the daily gift didn't open";
    press("ClaimButton", 2.0);
    ASSERT_TRUE(db->dailyGiftData);
    EXPECT_EQ(db->dailyGiftData->day, 1) << "the day's gift wasn't claimed";
    if (gift->isShowing()) pad("b", 0.6);
    EXPECT_FALSE(gift->isShowing());

    // A mini-game to its result, and back to the board.
    openTool("MiniGameButton");
    press("GoldRouletteButton", 1.0);
    press("StopButton", 8.0);
    engine::SceneNode* result = h->find("GoldRouletteManager/ResultCanvas/Wrapper");
    ASSERT_TRUE(result && result->activeInHierarchy()) << "no roulette result";
    press("CloseButton", 1.0);
    EXPECT_FALSE(result->activeInHierarchy()) << "the result didn't close";
}

// The focused control wears the glyph of A while the pad is the last thing touched, in the pad's
// own lettering; the keyboard or the mouse takes it away, the pad brings it back.
TEST_F(GamepadWalkTest, TheFocusedControlShowsThePadsGlyphOnlyWhileThePadIsInHand) {
    auto glyph = [&]() -> engine::SceneNode* {
        engine::SceneNode* f = focus->focused();
        engine::SceneNode* ring = f ? f->find(KeyboardFocus::RING) : nullptr;
        return ring ? ring->find(KeyboardFocus::GLYPH) : nullptr;
    };
    auto sprite = [&] { return glyph()->getComponent<engine::Image>()->sprite; };
    pad("a");
    ASSERT_NE(glyph(), nullptr);
    EXPECT_TRUE(glyph()->activeInHierarchy());
    EXPECT_EQ(sprite(), "Sprites/UI/pad_xbox_a");
    Gamepad::injectConnected(Gamepad::Style::PlayStation);
    h->step();
    EXPECT_EQ(sprite(), "Sprites/UI/pad_playstation_a");

    ASSERT_TRUE(engine::Keyboard::injectKey("Tab"));
    h->step();
    ASSERT_NE(glyph(), nullptr);
    EXPECT_FALSE(glyph()->activeInHierarchy()) << "the keyboard leaves the pad's glyph up";
    pad("dpup");
    EXPECT_TRUE(glyph()->activeInHierarchy());
    engine::Input::injectMouseMove(5, 5);
    engine::Input::injectMouseDown(5, 5);
    h->step();
    engine::Input::injectMouseUp(5, 5);
    h->step();
    // The click may move the ring away too; if it stays, it stays without the glyph.
    if (engine::SceneNode* g = glyph()) {
        EXPECT_FALSE(g->activeInHierarchy()) << "a click leaves the pad's glyph up";
    }
}

}  // namespace
