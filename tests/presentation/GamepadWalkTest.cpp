#include <gtest/gtest.h>

#include <string>

#include "core/DatabaseManager.hpp"
#include "platform/input/Gamepad.hpp"
#include "platform/scene/SceneNode.hpp"
#include "presentation/KeyboardFocus.hpp"
#include "support/GameHarness.hpp"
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
    // Steers the ring onto the control of that name, the way a player hunts for it: down the
    // screen, across, up, back. False when no direction ever gets there.
    bool reach(const std::string& name) {
        if (focused() == name) return true;
        if (!focus->focused()) pad("a");  // the first press shows the ring
        for (const char* dir : {"dpdown", "dpright", "dpup", "dpleft", "dpdown", "dpright"})
            for (int i = 0; i < 10; ++i) {
                if (focused() == name) return true;
                pad(dir);
            }
        return focused() == name;
    }
    // Reaches the control and presses it with A.
    void press(const std::string& name, double settle = 0.6) {
        ASSERT_TRUE(reach(name)) << name << " can't be reached; the ring is on '" << focused() << "'";
        pad("a", settle);
    }
};

TEST_F(GamepadWalkTest, TheTutorialAMergeAndTheShopArePlayedByPadAlone) {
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
    press("CloseButton");  // the new level's card
    EXPECT_FALSE(h->find("DialogManager")->find("AnimalLevelupCanvas") &&
                 h->find("DialogManager")->find("AnimalLevelupCanvas")->activeInHierarchy());

    // The shop by Y, closed with B.
    pad("y", 0.6);
    auto* shop = Tumblepaw::UIModule::UIAnimalShopCanvas::find();
    ASSERT_TRUE(shop->isShowing()) << "Y opens the shop";
    EXPECT_TRUE(reach("CloseButton"));
    pad("b", 0.6);
    EXPECT_FALSE(shop->isShowing()) << "B closes the shop";
}

}  // namespace
