/*
 * Checks that the camera keeps the drawn board clear of the HUD at several window sizes. One test
 * starts a new game for each window shape, raises the map level step by step, fills the free tiles
 * with dogs and compares the pixel bounds of the sprites with those of the HUD controls. The other
 * resizes the window of a running game and compares the HUD's place, the zoom and the pan before
 * and after. Sprite and HUD rectangles share one pixel space with y growing upwards, so y is a
 * bottom edge and yMax() a top edge.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "board/Box.hpp"
#include "board/MapManager.hpp"
#include "core/DatabaseManager.hpp"
#include "master/MasterManager.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/UiLayout.hpp"
#include "presentation/CameraManager.hpp"
#include "presentation/PinchCamera.hpp"
#include "support/GameHarness.hpp"

using namespace engine;
using Tumblepaw::BoxType;
using Tumblepaw::DatabaseManager;
using Tumblepaw::MapManager;

namespace {

// An empty `a` means nothing has been gathered yet, so `b` is taken whole; starting from a zero
// rectangle instead would stretch the result to the window's corner. For example {10, 10, 20, 20}
// and {25, 5, 10, 10} give {10, 5, 25, 25}.
Rect unite(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    float x0 = std::min(a->x, b.x), y0 = std::min(a->y, b.y);
    float x1 = std::max(a->xMax(), b.xMax()), y1 = std::max(a->yMax(), b.yMax());
    return {x0, y0, x1 - x0, y1 - y0};
}

// A sprite's screen bounds in pixels, origin bottom-left.
Rect onScreen(const SpriteRenderer& s, const Camera& cam) {
    const SceneNode* n = s.node();
    // Half the unscaled size; the node's scale, with that of its parents, is applied to each
    // corner below.
    Vec2 half = s.drawSize() * 0.5f;
    Vec3 scale = n->lossyScale();
    Vec3 c = n->position();
    // The node's position is taken as the sprite's centre and rotation plays no part, so two
    // opposite corners are enough to give the rectangle.
    Vec3 lo = cam.worldToScreenPoint({c.x - half.x * scale.x, c.y - half.y * scale.y, 0});
    Vec3 hi = cam.worldToScreenPoint({c.x + half.x * scale.x, c.y + half.y * scale.y, 0});
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

// The open tiles and what stands on them, as drawn.
Rect islandOnScreen(const Camera& cam) {
    std::optional<Rect> r;
    // Only open tiles count as island. Entries whose node is gone or has no box data are passed
    // over, as are tiles without a GROUND child.
    for (auto& ref : MapManager::i()->boxObjectList) {
        SceneNode* box = ref.get();
        auto* data = box ? box->getComponent<Tumblepaw::BoxModule::Box>() : nullptr;
        if (!data || !data->boxData || data->boxData->boxType == BoxType::CLOSED) continue;
        if (auto* g = box->find("GROUND")) r = unite(r, onScreen(*g->getComponent<SpriteRenderer>(), cam));
    }
    // Dogs and other items can reach above their tile, so their pictures widen the bounds too.
    // Destroyed items are left out even if they are still listed.
    for (auto& ref : MapManager::i()->boxItemList)
        if (SceneNode* item = ref.get(); item && !item->isDestroyed())
            if (auto* pic = item->find("RENDER"))
                r = unite(r, onScreen(*pic->getComponent<SpriteRenderer>(), cam));
    return r.value_or(Rect{});
}

// Looked up anew at each call, because the rectangle depends on the current window size. A control
// that is not found, or has no screen rectangle, yields a default Rect.
Rect hudRect(GameHarness& h, const char* path) {
    SceneNode* n = h.find(path);
    auto r = n ? UiLayout::screenRect(*n) : std::nullopt;
    return r.value_or(Rect{});
}

}  // namespace

// The rectangles must share more than half a pixel on both axes, so edges that merely touch do not
// count. With a.xMax() at 100, a `b` starting at 99.6 is clear (100 > 100.1 fails), while one
// starting at 99 overlaps in x.
bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.xMax() - 0.5f && a.xMax() > b.x + 0.5f && a.y < b.yMax() - 0.5f && a.yMax() > b.y + 0.5f;
}

// Every map level on phone and desktop windows. Portrait: the island lies below the gold and
// income pills, above the button bar, clear of the dog list button and inside the play column,
// with sea at its sides. Landscape: it lies clear of every HUD control and inside the window,
// and the grown island takes most of the height.
TEST(IslandClearOfHudTest, EveryMapLevelIsFramedBetweenThePillsAndTheBar) {
    struct Shape {
        int w, h;
    } shapes[] = {{540, 960}, {400, 1000}, {1200, 800}, {960, 540}, {1280, 800}, {1920, 1080}};
    // Landscape checks the island against each of these; portrait picks out the few that bound it
    // from above, below and the side.
    const char* hud[] = {"UIManager/Wrapper/Top/GoldBack",
                         "UIManager/Wrapper/Top/EarnBack",
                         "UIManager/Wrapper/Top/SpawnBar",
                         "UIManager/Wrapper/ButtonsBackground",
                         "UIManager/Wrapper/ButtonsBackground/ShopButton",
                         "UIManager/Wrapper/ButtonsBackground/SortButton",
                         "UIManager/Wrapper/ButtonsBackground/SpeedUpButton",
                         "UIManager/Wrapper/Tools/ToolsButton",
                         "UIManager/Wrapper/Double/DoubleButton",
                         "UIManager/Wrapper/AnimalListButton"};
    for (const Shape& shape : shapes) {
        GameHarness::Options o;
        o.width = shape.w;
        o.height = shape.h;
        // A new game per shape: the levels below only go up, so each shape has to begin again from
        // a fresh start.
        GameHarness h(o);
        ASSERT_TRUE(h.start()) << h.error();
        h.step(2);
        DatabaseManager* db = DatabaseManager::i();
        MapManager* map = MapManager::i();
        // 1200 x 800 is landscape, as 1200 > 1120; 540 x 960 is not, as 540 < 1344. The list holds
        // two portrait shapes and four landscape ones.
        const bool landscape = shape.w > 1.4f * shape.h;
        for (int level = 1; level <= 9; ++level) {
            const std::string where = std::to_string(shape.w) + "x" + std::to_string(shape.h) +
                                      ", map level " + std::to_string(level);
            SCOPED_TRACE(where);
            // Repeats until the level is reached and no tile in the data is closed, so the island
            // is measured at its full extent for that level. It relies on the calls making
            // progress; otherwise the loop would not end.
            while (db->mapData->level < level ||
                   std::any_of(db->boxDataList.begin(), db->boxDataList.end(),
                               [](auto& b) { return b->boxType == BoxType::CLOSED; }))
                map->checkLevelup();
            // The loop stops at this level or above, so this catches a call that jumped past it.
            ASSERT_EQ(db->mapData->level, level);
            // A dog on every free tile: the top row's heads count.
            for (const auto& b : std::vector(db->boxDataList))
                if (b->boxType == BoxType::BLANK)
                    map->createAnimal(b, Tumblepaw::MasterManager::animalMasterList[0]);
            // The new dogs and the camera get two frames to settle before anything is measured.
            h.step(2);
            const Camera* cam = Camera::main();
            ASSERT_NE(cam, nullptr);
            const Rect island = islandOnScreen(*cam);
            if (landscape) {
                for (const char* path : hud)
                    EXPECT_FALSE(overlaps(island, hudRect(h, path))) << "runs under " << path;
                EXPECT_GE(island.x, -0.5f) << "runs out of the window";
                EXPECT_LE(island.xMax(), shape.w + 0.5f) << "runs out of the window";
                EXPECT_GE(island.y, -0.5f) << "runs out of the window";
                EXPECT_LE(island.yMax(), shape.h + 0.5f) << "runs out of the window";
                // Smaller islands may leave more sea; only the last level has to fill the height.
                // In a window 800 high that means at least 560 pixels.
                if (level == 9) {
                    EXPECT_GE(island.h, 0.7f * shape.h) << "leaves the height to the sea";
                }
                continue;
            }
            // The lowest bottom edge of the three is the ceiling for the island.
            float pills = std::min({hudRect(h, "UIManager/Wrapper/Top/GoldBack").y,
                                    hudRect(h, "UIManager/Wrapper/Top/EarnBack").y,
                                    hudRect(h, "UIManager/Wrapper/Top/SpawnBar").y});
            // The button may stand higher than the background it belongs to, so the higher of the
            // two tops is the floor.
            float bar = std::max(hudRect(h, "UIManager/Wrapper/ButtonsBackground").yMax(),
                                 hudRect(h, "UIManager/Wrapper/ButtonsBackground/SpeedUpButton").yMax());
            Rect list = hudRect(h, "UIManager/Wrapper/AnimalListButton");
            // The play column is 9:16 of the height but no wider than the window: 540 at 540 x
            // 960, and 400 at 400 x 1000, where 562.5 would not fit.
            const float column = std::min(float(shape.w), shape.h * 9.0f / 16.0f);
            EXPECT_LE(island.yMax(), pills + 0.5f) << "runs under the pills";
            EXPECT_GE(island.y, bar - 0.5f) << "runs under the bar";
            // Clearing the button on one axis is enough: the island ends left of it or stays below
            // it.
            EXPECT_TRUE(island.xMax() <= list.x + 0.5f || island.yMax() <= list.y + 0.5f)
                << "runs under the dog list button";
            // A little sea between the island and the column's edges.
            const float sea = 0.03f * column;
            // The column is centred in the window. At 400 x 1000 the margin is 12 pixels, so the
            // island has to lie between 12 and 388.
            EXPECT_GE(island.x, (shape.w - column) / 2 + sea) << "runs to the edge of the play column";
            EXPECT_LE(island.xMax(), (shape.w + column) / 2 - sea) << "runs to the edge of the play column";
        }
    }
}

// Resizing the window between phone and landscape shapes moves the HUD at once, and the island
// keeps the player's pan and zoom through the switch.
TEST(IslandClearOfHudTest, TheShapeSwitchesLiveKeepingThePlayersPanAndZoom) {
    GameHarness h;
    ASSERT_TRUE(h.start()) << h.error();
    h.step(2);
    Camera* cam = Camera::main();
    auto* pinch = cam->node()->getComponent<Tumblepaw::PinchCamera>();
    auto* framing = h.scene().findObjectOfType<Tumblepaw::CameraManager>(true);
    ASSERT_TRUE(pinch && framing);
    const Rect pills = hudRect(h, "UIManager/Wrapper/Top/GoldBack");
    pinch->zoomStep(0.8f);
    // Read back rather than assumed, so the checks hold whatever zoom the step ended at.
    const float zoom = pinch->zoom();
    cam->node()->setPosition(cam->node()->position() + Vec3{0.1f, -0.1f, 0});
    h.step();
    // The pan is measured from the framed position, since that position may itself change with the
    // window's shape; comparing plain camera positions would mix the two.
    const Vec3 panned = cam->node()->position() - *framing->framedPosition();

    Screen::setSize(1280, 800);
    h.step(2);
    EXPECT_LT(hudRect(h, "UIManager/Wrapper/Top/GoldBack").x, 40) << "the pills sit top left";
    EXPECT_GT(hudRect(h, "UIManager/Wrapper/ButtonsBackground").x, 1100) << "the bar is a rail on the right";
    EXPECT_NEAR(pinch->zoom(), zoom, 1e-5);
    const Vec3 now = cam->node()->position() - *framing->framedPosition();
    EXPECT_NEAR(now.x, panned.x, 1e-4);
    EXPECT_NEAR(now.y, panned.y, 1e-4);

    Screen::setSize(540, 960);
    h.step(2);
    // Back in the phone shape, the pills have to return to where they stood before the first
    // resize.
    const Rect back = hudRect(h, "UIManager/Wrapper/Top/GoldBack");
    EXPECT_NEAR(back.x, pills.x, 0.5f);
    EXPECT_NEAR(back.y, pills.y, 0.5f);
    EXPECT_NEAR(pinch->zoom(), zoom, 1e-5);
}
