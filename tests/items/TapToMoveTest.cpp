#include <gtest/gtest.h>

#include "items/MergeFixture.hpp"
#include "items/TapMoveSelection.hpp"
#include "master/MasterLogic.hpp"
#include "platform/input/Keyboard.hpp"
#include "presentation/KeyboardFocus.hpp"
#include "ui/DialogManager.hpp"

using namespace Tumblepaw;
using BoxItemModule::AnimalGesture;
using BoxItemModule::TapMoveSelection;

namespace {
constexpr int TOP = 32;  // the last level of the animal table

// Level 2 on tile 3 and its twin on 2; level 3 on 8; two top-level animals on 9 and 4; a gift
// basket on 6; the building on 1; tile 10 closed; 5 and 7 free.
class TapToMoveTest : public MergeFixture {
protected:
    void bootBoard(bool tapToMove = true) {
        Board b;
        b.animals = {{3, 2}, {2, 2}, {8, 3}, {9, TOP}, {4, TOP}};
        b.baskets = {6};
        b.closed = {10};
        boot(b);
        db->userConfigData->tapToMove = tapToMove;
    }
    std::map<int, int> animals() const {
        std::map<int, int> out;
        for (const auto& item : db->boxItemDataList)
            if (auto* a = dynamic_cast<AnimalData*>(item.get())) out[a->boxMasterId] = a->level;
        return out;
    }
    void tap(engine::Vec3 world) {
        press(world);
        release();
    }
    void tapTile(int id) { tap(worldOf(id)); }
    bool marked(int id) const { return objectOn(id) && objectOn(id)->find("SELECTED") != nullptr; }
};
}  // namespace

TEST_F(TapToMoveTest, ASecondTapSendsTheSelectedDogThereWithTheRulesOfADrop) {
    ASSERT_EQ(MasterLogic::getAnimalMaster(TOP + 1), nullptr);
    struct Case {
        const char* name;
        int from, onto;
        std::map<int, int> animals;  // tile -> level afterwards
        int basket;
    } cases[] = {
        {"free tile", 3, 5, {{5, 2}, {2, 2}, {8, 3}, {9, TOP}, {4, TOP}}, 6},
        {"twin merges", 3, 2, {{2, 3}, {8, 3}, {9, TOP}, {4, TOP}}, 6},
        {"other level swaps", 3, 8, {{8, 2}, {2, 2}, {3, 3}, {9, TOP}, {4, TOP}}, 6},
        {"top-level twins swap", 9, 4, {{3, 2}, {2, 2}, {8, 3}, {4, TOP}, {9, TOP}}, 6},
        {"basket swaps unopened", 3, 6, {{6, 2}, {2, 2}, {8, 3}, {9, TOP}, {4, TOP}}, 3},
        {"closed tile", 3, 10, {{3, 2}, {2, 2}, {8, 3}, {9, TOP}, {4, TOP}}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bootBoard();
        tapTile(c.from);
        EXPECT_TRUE(marked(c.from));
        tapTile(c.onto);
        h->advance(0.8);
        EXPECT_EQ(animals(), c.animals);
        int basket = 0;
        for (const auto& item : db->boxItemDataList)
            if (dynamic_cast<BasketData*>(item.get())) basket = item->boxMasterId;
        EXPECT_EQ(basket, c.basket);
        EXPECT_EQ(TapMoveSelection::selected(), nullptr);
        for (const auto& [id, level] : c.animals) EXPECT_FALSE(marked(id)) << id;
        EXPECT_EQ(map->getBoxItemList().size(), db->boxItemDataList.size());
        h.reset();
        std::filesystem::remove_all(dir);
    }
}

TEST_F(TapToMoveTest, TheSameDogOrTheSeaClearsTheSelectionAndTheDogStillPlaysItsTap) {
    bootBoard();
    tapTile(3);
    ASSERT_TRUE(marked(3));
    tapTile(3);
    EXPECT_FALSE(marked(3));
    EXPECT_EQ(TapMoveSelection::selected(), nullptr);

    tapTile(3);
    ASSERT_TRUE(marked(3));
    tap(engine::Camera::main()->viewportToWorldPoint({0.5f, 0.22f, 0}));
    EXPECT_FALSE(marked(3));
    tapTile(5);  // nothing selected: a free tile stays free
    h->advance(0.5);
    EXPECT_EQ(animals(), (std::map<int, int>{{3, 2}, {2, 2}, {8, 3}, {9, TOP}, {4, TOP}}));
    EXPECT_EQ(objectOn(3)->position(), worldOf(3));
}

TEST_F(TapToMoveTest, WithTheOptionOffATapSelectsNothingAndMovesNothing) {
    bootBoard(false);
    tapTile(3);
    EXPECT_FALSE(marked(3));
    tapTile(5);
    h->advance(0.5);
    EXPECT_EQ(animals(), (std::map<int, int>{{3, 2}, {2, 2}, {8, 3}, {9, TOP}, {4, TOP}}));
}

// With tap to move on, the arrow keys walk a cursor over the tiles and Enter taps the tile
// under it: the first picks the dog, the second sends it onto its twin.
TEST_F(TapToMoveTest, TheArrowKeysAndEnterPickADogAndATile) {
    bootBoard();
    auto* focus = h->scene().findObjectOfType<KeyboardFocus>();
    ASSERT_NE(focus, nullptr);
    auto key = [this](const char* name) {
        ASSERT_TRUE(engine::Keyboard::injectKey(name)) << name;
        h->step();
    };
    key("Right");  // the cursor appears on a dog
    ASSERT_NE(focus->boardTile(), 0);
    // Walk to tile 3 (1, 0): from anywhere on the first island, right twice and down to row 0.
    for (int i = 0; i < 3; ++i) key("Right");
    while (tile(focus->boardTile())->y > 0) key("Down");
    while (tile(focus->boardTile())->y < 0) key("Up");
    ASSERT_EQ(focus->boardTile(), 3);
    key("Return");
    EXPECT_TRUE(marked(3));
    key("Up");    // onto 8 (1, 1)
    key("Left");  // onto 2 (0, 1), the twin
    ASSERT_EQ(focus->boardTile(), 2);
    key("Return");
    h->advance(0.8);
    EXPECT_EQ(animals(), (std::map<int, int>{{2, 3}, {8, 3}, {9, TOP}, {4, TOP}}));
}
