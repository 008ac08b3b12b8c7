/*
 * Boots small boards through the merge fixture, plays finger gestures on them and compares the
 * data lists, the scene objects and the HUD with what each gesture should leave behind. The
 * helpers read either the saved data (animals, basket) or the scene (sweat, sell area), so a test
 * can see that both sides agree. A gesture is a press, a timed move and a release, or one drag
 * call that does it all. Tests that loop over cases boot a new board each round and end the round
 * by resetting the game and deleting its directory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "items/AnimalRenderer.hpp"
#include "items/MergeFixture.hpp"
#include "master/MasterLogic.hpp"
#include "platform/render/Renderer.hpp"
#include "ui/MainOptionMenuCanvas.hpp"

using namespace Tumblepaw;
using BoxItemModule::AnimalGesture;
using BoxItemModule::AnimalRenderer;

namespace {
// Adds lookups that change nothing to the fixture's board and gestures.
class DragTest : public MergeFixture {
protected:
    // Keyed by tile, so a comparison doesn't depend on the order of the data list. Two animals
    // recorded on one tile would collapse into a single entry, the later one.
    std::map<int, int> animals() const {
        std::map<int, int> out;
        for (const auto& item : db->boxItemDataList)
            if (auto* a = dynamic_cast<AnimalData*>(item.get())) out[a->boxMasterId] = a->level;
        return out;
    }
    // Tile of the first basket in the list, or 0 for none. The boards here number their tiles from
    // 1, so 0 can't be mistaken for a tile.
    int basketTile() const {
        for (const auto& item : db->boxItemDataList)
            if (dynamic_cast<BasketData*>(item.get())) return item->boxMasterId;
        return 0;
    }
    // The tile must hold an animal, since nothing here checks for a missing object or renderer.
    // activeSelf reads the drop's own switch, not its parents'.
    bool sweatShown(int id) const {
        auto* r = objectOn(id)->getComponent<AnimalRenderer>();
        return r->sweatRenderer->node()->activeSelf();
    }
    // A missing HUD also reads as hidden, so a test that expects false should first make sure the
    // HUD exists.
    bool sellAreaShown() const {
        auto* hud = MainOptionMenuCanvas::i();
        return hud && hud->sellWrapper && hud->sellWrapper->activeSelf();
    }
};

constexpr int TOP = 32;  // the last level of the animal table
}  // namespace

// Level 2 on tile 3 (next to the building on 1) and its twin on 2; level 3 on 8; two top-level
// animals on 9 and 4; a gift basket on 6; tile 10 closed; 5 and 7 free.
TEST_F(DragTest, WhereTheAnimalIsDroppedDecidesWhatHappens) {
    // The "top-level twin" row relies on this: with a level above TOP the two animals could merge,
    // and the row would no longer show a swap.
    ASSERT_EQ(MasterLogic::getAnimalMaster(TOP + 1), nullptr);
    enum Where { TILE, NOWHERE, SELL_STRIP };
    struct Case {
        const char* name;
        int from;
        Where where;
        // Used by TILE rows only; the other rows put 0.
        int onto;
        std::map<int, int> animals;  // tile -> level afterwards
        // Tile of the basket afterwards. It changes only in the "basket" row, where dog and basket
        // trade places: the dog goes from 3 to 6, the basket from 6 to 3.
        int basket;
        int attackBoxMasterId;  // of the animal that ends on `rests`
        int rests;              // where the dragged animal stands afterwards (0: gone)
    } cases[] = {
        {"closed tile", 3, TILE, 10, {{3, 2}, {2, 2}, {8, 3}, {9, TOP}, {4, TOP}}, 6, 0, 3},
        {"building", 3, TILE, 1, {{3, 2}, {2, 2}, {8, 3}, {9, TOP}, {4, TOP}}, 6, 1, 3},
        {"free tile", 3, TILE, 5, {{5, 2}, {2, 2}, {8, 3}, {9, TOP}, {4, TOP}}, 6, 0, 5},
        {"basket", 3, TILE, 6, {{6, 2}, {2, 2}, {8, 3}, {9, TOP}, {4, TOP}}, 3, 0, 6},
        {"own tile", 3, TILE, 3, {{3, 2}, {2, 2}, {8, 3}, {9, TOP}, {4, TOP}}, 6, 0, 3},
        {"other level", 3, TILE, 8, {{8, 2}, {2, 2}, {3, 3}, {9, TOP}, {4, TOP}}, 6, 0, 8},
        {"twin", 3, TILE, 2, {{2, 3}, {8, 3}, {9, TOP}, {4, TOP}}, 6, 0, 0},
        {"top-level twin", 9, TILE, 4, {{3, 2}, {2, 2}, {8, 3}, {4, TOP}, {9, TOP}}, 6, 0, 4},
        {"nowhere", 3, NOWHERE, 0, {{3, 2}, {2, 2}, {8, 3}, {9, TOP}, {4, TOP}}, 6, 0, 3},
        {"sell strip", 3, SELL_STRIP, 0, {{2, 2}, {8, 3}, {9, TOP}, {4, TOP}}, 6, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b;
        b.animals = {{3, 2}, {2, 2}, {8, 3}, {9, TOP}, {4, TOP}};
        b.baskets = {6};
        b.closed = {10};
        boot(b);
        // Taken before the drag, because afterwards the start tile may hold someone else: in
        // "other level" the level 3 dog ends on tile 3.
        auto dragged = animalOn(c.from);
        engine::SceneNode* object = objectOn(c.from);
        double gold = db->playerData->gold;
        engine::Vec3 to = c.where == TILE      ? worldOf(c.onto)
                          : c.where == NOWHERE ? engine::Camera::main()->viewportToWorldPoint({0.5f, 0.2f, 0})
                                               : sellPoint();
        drag(worldOf(c.from), to);
        h->advance(0.8);  // the glide back or onward, and the hop of a play

        EXPECT_EQ(animals(), c.animals);
        EXPECT_EQ(basketTile(), c.basket);
        // The expected type of each tile follows from the row itself. In the "basket" row tile 6
        // must have become ANIMAL and tile 3 BASKET, while a tile that nobody names must be BLANK.
        for (const auto& t : db->boxDataList) {
            BoxType want = t->boxMasterId == 1               ? BoxType::BUILDING
                           : t->boxMasterId == 10            ? BoxType::CLOSED
                           : c.animals.count(t->boxMasterId) ? BoxType::ANIMAL
                           : t->boxMasterId == c.basket      ? BoxType::BASKET
                                                             : BoxType::BLANK;
            EXPECT_EQ(t->boxType, want) << "tile " << t->boxMasterId;
        }
        // A merge or a sale has to drop the scene object together with its data; losing only one
        // of them would make the sizes differ.
        EXPECT_EQ(map->getBoxItemList().size(), db->boxItemDataList.size());
        // After a merge or a sale the dragged animal is gone and its raw object pointer may
        // dangle, so it is read only when the row says it survives.
        if (c.rests) {
            EXPECT_EQ(dragged->boxMasterId, c.rests);
            EXPECT_EQ(dragged->attackBoxMasterId, c.attackBoxMasterId);
            EXPECT_EQ(object->position(), worldOf(c.rests));
            EXPECT_FALSE(object->getComponent<AnimalGesture>()->isMoving);
        }
        if (c.where == SELL_STRIP) {
            // The sold dog is the level 2 one from tile 3, and a sale pays half its shop price.
            EXPECT_DOUBLE_EQ(db->playerData->gold - gold, MasterLogic::getAnimalMaster(2)->shop_gold / 2);
        }
        // The game is shut down before its directory goes and before the next round boots.
        h.reset();
        std::filesystem::remove_all(dir);
    }
}

// One flag covers both signs, since they must show and hide together. The rows at 0.8 s and 1.2 s
// bracket the delay, the stuck board needs only 0.1 s, and the tutorial row stays hidden even
// after 1.5 s.
TEST_F(DragTest, SweatAndTheSellAreaShowOnALongDragOrAStuckBoardButNotInTheTutorial) {
    struct Case {
        const char* name;
        int playerLevel;
        std::map<int, int> animals;
        float held;
        bool shown;
        bool building = true;
    } cases[] = {
        {"short drag", 5, {{3, 2}, {2, 5}}, 0.8f, false},
        {"long drag", 5, {{3, 2}, {2, 5}}, 1.2f, true},
        // Every tile taken and no two animals alike: nothing left to do but sell.
        // (A building tile would always leave room, so this board has none.)
        {"stuck board",
         5,
         {{2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}},
         0.1f,
         true,
         false},
        {"tutorial", 1, {{3, 2}}, 1.5f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b;
        b.playerLevel = c.playerLevel;
        b.animals = c.animals;
        b.building = c.building;
        boot(b);
        ASSERT_NE(MainOptionMenuCanvas::i(), nullptr);
        press(worldOf(3));
        // The finger drifts just 0.3 units, so the time held matters here and not where the dog is
        // taken. Each row has an animal on tile 3 to pick up.
        moveTo(worldOf(3), {worldOf(3).x, worldOf(3).y - 0.3f, 0}, c.held);
        EXPECT_EQ(sweatShown(3), c.shown);
        EXPECT_EQ(sellAreaShown(), c.shown);
        release();
        EXPECT_FALSE(sweatShown(3));
        EXPECT_FALSE(sellAreaShown());
        h.reset();
        std::filesystem::remove_all(dir);
    }
}

TEST_F(DragTest, WithQuickMergeATouchMergesIntoTheFirstTwinAtOnce) {
    Board b;
    b.animals = {{2, 3}, {3, 3}, {5, 3}, {8, 7}};
    boot(b);
    // Set after the boot, so the running game must pick up the change.
    db->userOptionData->quickMergeFreeDate = engine::Clock::now();
    press(worldOf(3));
    EXPECT_EQ(animalOn(3), nullptr);  // before the finger even moves
    EXPECT_EQ(tile(3)->boxType, BoxType::BLANK);
    EXPECT_EQ(animalOn(2)->level, 4);  // the first twin in board order
    EXPECT_EQ(animalOn(5)->level, 3);
    release();

    press(worldOf(8));  // no twin: an ordinary pick-up
    EXPECT_TRUE(objectOn(8)->getComponent<AnimalGesture>()->isMoving);
    release();
    EXPECT_EQ(animalOn(8)->level, 7);
    // Four animals less one merge: level 4 on tile 2, level 3 on 5 and level 7 on 8.
    EXPECT_EQ(animalCount(), 3u);
}

TEST_F(DragTest, AHeldAnimalDoesNotPlayAndCountsItsDragTime) {
    Board b;
    b.animals = {{3, 2}};
    boot(b);
    auto* g = objectOn(3)->getComponent<AnimalGesture>();
    press(worldOf(3));
    float timer = g->_time;
    double gold = db->playerData->gold;
    moveTo(worldOf(3), worldOf(5), 4.0f);  // longer than a play cycle
    // Exact equality: the play timer must stand still while the dog is held, not merely run
    // slower.
    EXPECT_EQ(g->_time, timer);
    EXPECT_EQ(db->playerData->gold, gold);
    // The tolerance is a little more than one frame at 60 frames a second.
    EXPECT_NEAR(g->_dragTime, 4.0f, 0.02f);
    release();
    EXPECT_EQ(g->_time, 0);  // the move restarted the play cycle
    h->step();
    EXPECT_EQ(g->_dragTime, 0);
}

// A dog dragged onto the sell strip stays in sight, in both shapes of the window: its picture and
// its badge are drawn over the strip (and the HUD it belongs to), not under it.
TEST_F(DragTest, ADogDraggedOntoTheSellStripIsDrawnOverIt) {
    for (auto [w, hgt] : {std::pair{540, 960}, std::pair{1280, 800}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
        Board b;
        b.animals = {{5, 4}};
        b.width = w;
        b.height = hgt;
        boot(b);
        press(worldOf(5));
        // Longer than the 1.2 s that brings up the sell area in the long drag case above.
        moveTo(worldOf(5), sellPoint(), 1.4f);
        ASSERT_TRUE(sellAreaShown());
        engine::SceneNode* dog = objectOn(5);
        auto* pictures = dog->getComponent<AnimalRenderer>();
        // The picture's middle and a point low on it, by its paws, in window pixels.
        const engine::Vec3 middle = pictures->renderer->node()->position();
        const std::vector<engine::Vec2> points = {window(middle), window({middle.x, middle.y - 0.15f, 0})};
        auto& renderer = *h->engine().renderer();
        // Renders without stepping the game, so the four pictures differ only in the two switches
        // set here and can be compared pixel by pixel.
        auto draw = [&](bool dogShown, bool stripShown) {
            dog->setActive(dogShown);
            MainOptionMenuCanvas::i()->sellWrapper->setActive(stripShown);
            renderer.render(h->scene());
            std::vector<uint32_t> out;
            for (engine::Vec2 p : points) {
                auto c = renderer.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
                const engine::Color k = c.value_or(engine::Color{0, 0, 0, 0});
                auto byte = [](float v) { return static_cast<uint32_t>(std::lround(v * 255)); };
                // Packs the four channels into one number, red in the top byte, so that pixels
                // compare with ==. Opaque red becomes 0xFF0000FF.
                out.push_back(byte(k.r) << 24 | byte(k.g) << 16 | byte(k.b) << 8 | byte(k.a));
            }
            return out;
        };
        const auto over = draw(true, true), dogAlone = draw(true, false);
        const auto stripAlone = draw(false, true), neither = draw(false, false);
        for (size_t i = 0; i < points.size(); ++i) {
            SCOPED_TRACE(i == 0 ? "middle" : "paws");
            // Without this the next check could pass for nothing: where the strip paints no pixel,
            // the pictures with and without it are equal anyway.
            ASSERT_NE(stripAlone[i], neither[i]) << "the strip doesn't reach this point";
            EXPECT_EQ(over[i], dogAlone[i]) << "the strip is drawn over the dog";
        }
        // The last picture was drawn with the dog switched off, and it has to be back before the
        // finger lets go.
        dog->setActive(true);
        release();
        EXPECT_EQ(animalOn(5), nullptr);  // sold
        h.reset();
        std::filesystem::remove_all(dir);
    }
}
