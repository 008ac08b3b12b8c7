/*
 * Checks what Escape closes, and in which order, when several screens or a dialog are open. The
 * fixture starts a game and leaves the tutorial carousel showing, so both tests begin with that on
 * screen. What is visible is judged by searching the scene tree for active nodes by name.
 */
#include <gtest/gtest.h>

#include "platform/input/Keyboard.hpp"
#include "platform/scene/SceneNode.hpp"
#include "support/GameHarness.hpp"
#include "ui/DialogManager.hpp"
#include "ui/MissionCanvas.hpp"
#include "ui/UIManager.hpp"
#include "ui/UISettingCanvas.hpp"

using namespace Tumblepaw;

namespace {

class KeyboardShortcutsTest : public ::testing::Test {
protected:
    GameHarness h;

    void SetUp() override {
        ASSERT_TRUE(h.start()) << h.error();
        h.step();
    }
    // Half a second passes after the key, so a screen that takes time to close is gone before it
    // is checked.
    void esc() {
        ASSERT_TRUE(engine::Keyboard::injectKey("Escape"));
        h.advance(0.5);
    }
    // Whether a node of that name is on screen under the named top-level node.
    bool shown(const std::string& root, const std::string& name) {
        engine::SceneNode* r = h.find(root);
        return r && shownUnder(*r, name);
    }
    static bool shownUnder(const engine::SceneNode& n, const std::string& name) {
        // A hidden node hides everything below it, so the search stops there.
        if (!n.activeInHierarchy()) return false;
        if (n.name == name) return true;
        for (auto& ch : n.children())
            if (shownUnder(*ch, name)) return true;
        return false;
    }
    template <class T>
    T* screen() {
        T* c = h.scene().findObjectOfType<T>();
        EXPECT_NE(c, nullptr);
        return c;
    }
};

TEST_F(KeyboardShortcutsTest, EscClosesTheTopmostScreenThenTheNextAndThenNothing) {
    ASSERT_TRUE(shown("UITutorialCanvas", "SkipButton"));
    esc();  // the tutorial carousel closes through its skip button
    ASSERT_FALSE(shown("UITutorialCanvas", "SkipButton"));

    screen<MissionCanvas>()->show();    // order 30
    screen<UISettingCanvas>()->show();  // order 35, on top
    h.step();
    ASSERT_TRUE(shown("MissionCanvas", "CloseButton"));
    ASSERT_TRUE(shown("UISettingCanvas", "CloseButton"));

    esc();
    EXPECT_FALSE(shown("UISettingCanvas", "CloseButton"));
    EXPECT_TRUE(shown("MissionCanvas", "CloseButton"));
    esc();
    EXPECT_FALSE(shown("MissionCanvas", "CloseButton"));

    UIModule::UIManager::i()->showTools();
    h.advance(0.5);
    ASSERT_TRUE(UIModule::UIManager::i()->toolsShowing);
    esc();  // the tools fan folds like every other screen closes
    EXPECT_FALSE(UIModule::UIManager::i()->toolsShowing);

    esc();  // nothing open: the game carries on
    // With nothing left to close, Escape must neither ask the game to quit nor hide the HUD.
    EXPECT_FALSE(h.engine().quitRequested());
    EXPECT_TRUE(shown("UIManager", "UIManager"));
}

TEST_F(KeyboardShortcutsTest, AMessageDialogClosesByItsOnlyButtonButAChoiceStaysOpen) {
    auto* dialogs = UIModule::DialogManager::i();
    ASSERT_NE(dialogs, nullptr);
    auto dialogShown = [&] {
        // The canvas pointer may be null, which counts as no dialog; visibility is read from its
        // first child.
        return dialogs->dialogCanvas && dialogs->dialogCanvas->child(0)->activeInHierarchy();
    };

    // Stays -1 until a button answers, which keeps no answer apart from index 0.
    int answered = -1;
    auto p = UIModule::DialogManager::createParam();
    p.title = "Sure?";
    p.buttons = {"YES", "NO"};
    p.callback = [&](const UIModule::DialogManager::Response& r) { answered = r.index; };
    dialogs->showDialog(p);
    h.step();
    esc();
    EXPECT_TRUE(dialogShown());                            // no "CANCEL": the player has to choose
    EXPECT_TRUE(shown("UITutorialCanvas", "SkipButton"));  // and nothing beneath it closes either

    // The same parameters are shown again with the callback kept, while the first dialog is still
    // open. Escape now has a "CANCEL" to press, so the callback gets 1, its place in the list.
    p.buttons = {"OK", "CANCEL"};
    dialogs->showDialog(p);
    h.step();
    esc();
    EXPECT_FALSE(dialogShown());
    EXPECT_EQ(answered, 1);

    // With a single button there is no choice to make, so Escape may close the dialog without a
    // "CANCEL".
    UIModule::DialogManager::showDialog("Hello", "One button");
    h.step();
    esc();
    EXPECT_FALSE(dialogShown());
}

}  // namespace
