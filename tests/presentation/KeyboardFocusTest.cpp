/*
 * Plays the game through injected keys and checks where the keyboard focus goes and what it
 * presses. The fixture starts a game, gets past the opening carousel and offers helpers that press
 * a key, walk a screen with Tab or seek a control by name. The Tab walk is compared with a
 * separate walk of the scene tree, so a control the focus misses shows up as a difference. The
 * last test follows Space between a focused button, the board cursor and the scatter key.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/MapManager.hpp"
#include "core/DatabaseManager.hpp"
#include "items/TapMoveSelection.hpp"
#include "platform/input/Keyboard.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/UiLayout.hpp"
#include "presentation/KeyboardFocus.hpp"
#include "support/GameHarness.hpp"
#include "ui/UIAnimalShopCanvas.hpp"
#include "ui/UISettingCanvas.hpp"

using namespace Tumblepaw;

namespace {
class KeyboardFocusTest : public ::testing::Test {
protected:
    GameHarness h;
    // Both pointers are borrowed from the game that `h` runs; they are filled in by SetUp and not
    // owned here.
    KeyboardFocus* focus = nullptr;
    DatabaseManager* db = nullptr;

    void SetUp() override {
        ASSERT_TRUE(h.start()) << h.error();
        h.step();
        key("Escape");  // past the carousel
        focus = h.scene().findObjectOfType<KeyboardFocus>();
        db = DatabaseManager::i();
        ASSERT_TRUE(focus && db);
    }
    // Each key gets a frame of its own, so its effect can be checked on return and two presses in
    // a row are not handled together.
    void key(const char* name) {
        ASSERT_TRUE(engine::Keyboard::injectKey(name)) << name;
        h.step();
    }
    // Every shown, pressable control under `root`, found by walking the tree.
    static void pressables(engine::SceneNode& n, std::set<engine::SceneNode*>& out) {
        // A hidden node ends the search for everything below it. The ring is skipped because it is
        // a child of the focused control and not a control itself.
        if (!n.activeInHierarchy() || n.name == KeyboardFocus::RING) return;
        // A disabled control is left out, but its children are still searched.
        if (auto* s = n.getComponent<engine::Selectable>(); s && s->isInteractable()) out.insert(&n);
        for (auto& ch : n.children()) pressables(*ch, out);
    }
    // Tabs through as many stops as `root` has controls; every stop is shown with its ring and
    // lies inside the view of the list it sits in.
    void expectTabReachesEveryControl(engine::SceneNode& root) {
        std::set<engine::SceneNode*> want, got;
        pressables(root, want);
        ASSERT_FALSE(want.empty());
        // Exactly one Tab per control, so there is no spare press: with five controls, visiting
        // one twice leaves at most four in `got` and the sets differ. A stop outside `root`
        // differs as well.
        for (size_t i = 0; i < want.size(); ++i) {
            key("Tab");
            engine::SceneNode* f = focus->focused();
            ASSERT_NE(f, nullptr);
            got.insert(f);
            engine::SceneNode* ring = f->find(KeyboardFocus::RING);
            EXPECT_TRUE(ring && ring->activeInHierarchy()) << f->name;
            // Climbs to the nearest enclosing list, which has to have scrolled the focused control
            // into view; lists further out are not looked at. One pixel of slack is allowed at
            // either edge.
            for (engine::SceneNode* a = f->parent(); a; a = a->parent())
                if (auto* scroll = a->getComponent<engine::ScrollRect>()) {
                    auto view = engine::UiLayout::screenRect(*scroll->viewportNode());
                    auto r = engine::UiLayout::screenRect(*f);
                    ASSERT_TRUE(view && r);
                    EXPECT_GE(r->y, view->y - 1) << f->name << " below the list's view";
                    EXPECT_LE(r->yMax(), view->yMax() + 1) << f->name << " above the list's view";
                    break;
                }
        }
        EXPECT_EQ(got, want);
    }
    // Presses nothing if the focus is already there. Where several controls share the name, the
    // first one met from the current focus wins. The cap of 200 keeps an unknown name from looping
    // forever.
    void focusOn(const std::string& name) {
        for (int i = 0; i < 200 && !(focus->focused() && focus->focused()->name == name); ++i) key("Tab");
        ASSERT_TRUE(focus->focused() && focus->focused()->name == name) << name;
    }
};
}  // namespace

TEST_F(KeyboardFocusTest, TabReachesEveryControlOfTheShopAndEnterPressesThem) {
    // Written straight into the player's data before the shop opens; the wait below gives the rows
    // time to follow.
    db->playerData->level = 12;
    db->playerData->gold = 1e9;
    auto* shop = h.scene().findObjectOfType<UIModule::UIAnimalShopCanvas>(true);
    ASSERT_NE(shop, nullptr);
    h.advance(1.2);  // the rows follow the level once a second
    shop->show();
    h.advance(0.5);
    expectTabReachesEveryControl(*shop->node());

    focusOn("CloseButton");
    key("Return");
    h.advance(0.5);
    EXPECT_FALSE(shop->isShowing());
    // No focus is turned into an empty name, so a failure prints the control that still holds it.
    EXPECT_EQ(focus->focused() ? focus->focused()->name : "", "") << "the focus left with the shop";
}

TEST_F(KeyboardFocusTest, TabReachesEveryControlOfTheSettingsAndItsComfortPage) {
    auto* settings = h.scene().findObjectOfType<UISettingCanvas>(true);
    ASSERT_NE(settings, nullptr);
    settings->show();
    h.step();
    expectTabReachesEveryControl(*settings->node());

    focusOn("Slider");  // music, the first slider
    float before = settings->musicSlider->value();
    key("Left");
    // One press of Left takes a tenth off the slider, and the same press has to reach the stored
    // setting.
    EXPECT_NEAR(settings->musicSlider->value(), before - 0.1f, 1e-4f);
    EXPECT_FLOAT_EQ(db->userConfigData->music, settings->musicSlider->value());

    focusOn("ComfortButton");
    key("Space");
    ASSERT_TRUE(settings->node()->find("Wrapper/ComfortPanel")->activeSelf());
    // The expected controls are gathered again, so this round covers what is shown with the
    // comfort panel open.
    expectTabReachesEveryControl(*settings->node());
    focusOn("Toggle");  // tap to move
    key("Return");
    EXPECT_TRUE(db->userConfigData->tapToMove);
}

namespace {
// Where each dog stands, by its record.
std::map<const AnimalData*, int> dogTiles(DatabaseManager& db) {
    // Keyed by the record's address, so two snapshots are equal only if the same dogs stand on the
    // same tiles.
    std::map<const AnimalData*, int> out;
    for (const auto& item : db.boxItemDataList)
        if (auto* a = dynamic_cast<const AnimalData*>(item.get())) out[a] = a->boxMasterId;
    return out;
}
bool dogOn(int tile) {
    for (const auto& item : DatabaseManager::i()->boxItemDataList)
        if (auto* a = dynamic_cast<const AnimalData*>(item.get()); a && a->boxMasterId == tile) return true;
    return false;
}
}  // namespace

// Space has one owner: the focused control or board tile when there is one, else the board's
// scatter key.
TEST_F(KeyboardFocusTest, SpacePressesWhatHasFocusAndScattersOnlyWhenNothingHas) {
    // `focusFirst` sets the scene, `pressed` tells whether Space did what was expected, and
    // `scatters` whether the dogs should have moved.
    struct Case {
        const char* what;
        std::function<void()> focusFirst;
        std::function<bool()> pressed;
        bool scatters;
    };
    auto* shop = UIModule::UIAnimalShopCanvas::find();
    ASSERT_NE(shop, nullptr);
    auto shopOpen = [shop] { return shop->isShowing(); };
    // The switch is static and outlives this game, so its value is kept and put back at the end.
    const bool scatterKey = MapManager::scatterKey;
    MapManager::scatterKey = true;
    db->userConfigData->tapToMove = true;  // the arrows move a cursor over the board
    h.advance(12);                         // the tutorial's baskets open into dogs
    ASSERT_GE(dogTiles(*db).size(), 4u);
    // The order matters: the second case leaves the shop open, and the third begins by closing it.
    const std::vector<Case> cases{
        {"nothing in focus", [] {},
         [shopOpen] { return !shopOpen() && !BoxItemModule::TapMoveSelection::selected(); }, true},
        {"a focused HUD button", [this] { focusOn("ShopButton"); }, shopOpen, false},
        {"the board cursor on a dog",
         [this] {
             key("Escape");  // the shop
             key("Escape");  // the ring, back down to the board
             ASSERT_EQ(focus->focused(), nullptr);
             auto onADog = [this] { return focus->boardTile() && dogOn(focus->boardTile()); };
             // Walks in steps, four tiles right and then four down, for at most 40 presses, until
             // the cursor is on a dog. A board tile of 0 counts as no cursor.
             for (int i = 0; i < 40 && !onADog(); ++i) key(i % 8 < 4 ? "Right" : "Down");
             ASSERT_TRUE(onADog());
         },
         [] { return BoxItemModule::TapMoveSelection::selected() != nullptr; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.focusFirst();
        // Taken after the setup keys, so only Space can account for a difference.
        const auto before = dogTiles(*db);
        key("Space");
        EXPECT_EQ(dogTiles(*db) != before, c.scatters);
        EXPECT_TRUE(c.pressed());
    }
    MapManager::scatterKey = scatterKey;
}
