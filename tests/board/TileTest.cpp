/*
 * Checks how a single tile looks and takes presses: its ground sprite, blink, collider, drawing
 * order, edge pieces and sea decoration. Tests write tile records and points, call init to build
 * the objects, then read the renderer's state. Changing a record directly does not redraw the
 * tile, so such tests call render themselves. Time is advanced by hand, which makes the blink and
 * the wave drift measurable.
 */
#include <gtest/gtest.h>

#include "board/BoardTestFixture.hpp"
#include "board/BoxFillerRenderer.hpp"
#include "board/BoxOptionRenderer.hpp"
#include "board/BoxRenderer.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/tween/Tween.hpp"

using namespace Tumblepaw;
using Tumblepaw::BoxModule::BoxRenderer;

namespace {

class TileTest : public BoardTestFixture {
protected:
    // Needs a tile record and a finished init; the object is used without a null check.
    BoxRenderer* rendererOf(int id) { return boxObject(id)->getComponent<BoxRenderer>(); }
    bool hasCollider(int id) { return boxObject(id)->getComponent<engine::BoxCollider2D>() != nullptr; }
};

// The blink is a two-second cycle: opacity goes from 1 to 0.5 in the first second and returns in
// the next. The tolerance of 0.02 leaves room for frame steps.
TEST_F(TileTest, ClosedTileBlinksOnlyWhileAPointIsLeft) {
    tile(2, BoxType::CLOSED);
    db->mapData->point = 1;
    map->init();
    BoxRenderer* r = rendererOf(2);
    EXPECT_EQ(r->groundRenderer->sprite, "Sprites/terrain2_new");
    EXPECT_TRUE(hasCollider(2)) << "so that taps reach it";
    h.advance(1.0);
    EXPECT_NEAR(r->groundRenderer->color.a, 0.5f, 0.02f) << "half faded after a second";
    h.advance(1.0);
    EXPECT_NEAR(r->groundRenderer->color.a, 1.0f, 0.02f) << "and back";

    db->mapData->point = 0;
    r->render();
    EXPECT_EQ(r->groundRenderer->sprite, "") << "invisible without a point";
}

TEST_F(TileTest, ClosedTileWithoutPointsIsInvisibleAndUntappable) {
    tile(2, BoxType::CLOSED);
    map->init();
    EXPECT_EQ(rendererOf(2)->groundRenderer->sprite, "");
    // Without a collider, taps cannot hit a tile the player does not see.
    EXPECT_FALSE(hasCollider(2));
}

// Opening tile 3 spends the point that also kept tile 2 blinking, so tile 2 has to change although
// nothing touched it directly.
TEST_F(TileTest, AClosedTileThatTurnsInvisibleTakesNoPress) {
    tile(1);
    tile(2, BoxType::CLOSED);
    tile(3, BoxType::CLOSED);
    db->mapData->point = 1;
    map->init();
    // Half a second in, the fade is under way, so there is a running tween to stop.
    h.advance(0.5);
    ASSERT_TRUE(hasCollider(2));
    map->openBox(boxData(3));  // the last point
    // Gives the collider's removal a frame to take effect before the checks.
    h.step();
    EXPECT_EQ(db->mapData->point, 0);
    BoxRenderer* r = rendererOf(2);
    EXPECT_EQ(r->groundRenderer->sprite, "");
    EXPECT_FALSE(engine::Tween::isTweening(r->groundRenderer->node())) << "no blink left running";
    EXPECT_FALSE(hasCollider(2));
    // Asks the physics query as well, since a collider gone from the node must also no longer be
    // hit at that position.
    EXPECT_EQ(engine::Physics2D::overlapPoint(boxObject(2)->position().xy()), nullptr);
    db->mapData->point = 1;  // a new point brings the blink and the press back
    r->render();
    EXPECT_TRUE(hasCollider(2));
}

TEST_F(TileTest, OpenedTileIsPlainGroundWithoutCollider) {
    tile(2, BoxType::CLOSED);
    db->mapData->point = 1;
    map->init();
    h.advance(0.5);
    BoxRenderer* r = rendererOf(2);

    boxData(2)->boxType = BoxType::BLANK;
    r->render();
    h.step();

    EXPECT_EQ(r->groundRenderer->sprite, "Sprites/stage");
    // The tile was opened in mid-fade, so its colour has to be put back to full opacity, not just
    // left where the blink stopped.
    EXPECT_EQ(r->groundRenderer->color, engine::Color::white());
    EXPECT_FALSE(hasCollider(2));
    EXPECT_FALSE(engine::Tween::isTweening(r->groundRenderer->node())) << "the blink stopped";
    // A blink still running would have moved the opacity away from 1 by now.
    h.advance(1.0);
    EXPECT_EQ(r->groundRenderer->color.a, 1.0f);
}

// The ground's order is the negated row: row 4 gives -4, so lower rows with higher orders draw
// over it. Within the tile the edge filler at -3, the cover at -2 and the mark at -1 stack above
// the ground.
TEST_F(TileTest, RowsDrawBehindTheRowsBelow) {
    tile(29);  // (0, 4)
    map->init();
    BoxRenderer* r = rendererOf(29);
    engine::SceneNode* box = boxObject(29);
    EXPECT_EQ(r->groundRenderer->sortingOrder, -4);
    EXPECT_EQ(r->groundRenderer->node()->localPosition, engine::Vec3(0, -0.1f, 0));
    // The beside-a-house mark lies over the grass of the row below, which overlaps its edge.
    EXPECT_EQ(box->find("SETTABLE")->getComponent<engine::SpriteRenderer>()->sortingOrder, -1);
    EXPECT_EQ(box->find("COVER")->getComponent<engine::SpriteRenderer>()->sortingOrder, -2);
    ASSERT_TRUE(r->fillerRenderer);
    ASSERT_TRUE(r->optionRenderer);
    EXPECT_EQ(r->fillerRenderer->sortingOrder, -3);
    // The sea decoration shares the ground's order.
    EXPECT_EQ(r->optionRenderer->sortingOrder, -4);
}

// A piece's index is the neighbour's offset. Offset 0 has a closed tile and offsets 2, 3 and 5
// have none, so their pieces stay hidden; the animal tile at 1 and the building tile at 4 count as
// open.
TEST_F(TileTest, EdgePiecesFaceOpenNeighboursOnly) {
    tile(1);                     // (0, 0)
    tile(2, BoxType::CLOSED);    // (0, 1): offset 0
    tile(3, BoxType::ANIMAL);    // (1, 0): offset 1
    tile(6, BoxType::BUILDING);  // (-1, 0): offset 4
    map->init();
    auto* filler = rendererOf(1)->fillerRenderer.get();
    filler->render();
    const bool shown[] = {false, true, false, false, true, false};
    for (size_t i = 0; i < 6; ++i) {
        engine::SceneNode* piece = filler->node()->child(i);
        EXPECT_EQ(piece->activeSelf(), shown[i]) << "piece " << i;
        // Sprite and order are checked only for pieces that are shown.
        if (shown[i]) {
            EXPECT_EQ(piece->getComponent<engine::SpriteRenderer>()->sprite, "Sprites/filler_island");
            EXPECT_EQ(piece->getComponent<engine::SpriteRenderer>()->sortingOrder, 1);
        }
    }
    // Hiding must also switch off pieces 1 and 4, which the render above turned on.
    filler->hide();
    for (size_t i = 0; i < 6; ++i) EXPECT_FALSE(filler->node()->child(i)->activeSelf()) << i;

    // A closed tile shows no edge pieces.
    for (size_t i = 0; i < 6; ++i)
        EXPECT_FALSE(rendererOf(2)->fillerRenderer->node()->child(i)->activeSelf());
}

TEST_F(TileTest, SeaDecorationStartsHiddenAndSinksUnderTheSea) {
    tile(2, BoxType::CLOSED);
    map->init();
    auto* sea = rendererOf(2)->optionRenderer.get();
    ASSERT_TRUE(sea->waveWrapper && sea->wave && sea->reef);
    EXPECT_FALSE(sea->waveWrapper->activeSelf());
    EXPECT_FALSE(sea->wave->activeSelf());
    EXPECT_FALSE(sea->reef->activeSelf());

    // Read before renderWave starts the drift, so that it is the resting position.
    engine::Vec3 start = sea->waveWrapper->child(2)->localPosition;  // drifts along (0, -1)
    sea->renderWave();
    sea->renderReef();
    EXPECT_TRUE(sea->wave->activeSelf());
    EXPECT_EQ(sea->reef->getComponent<engine::SpriteRenderer>()->sortingLayerName, "UnderSea");
    // The reef lies one step above the decoration's own order, within the layer under the sea.
    EXPECT_EQ(sea->reef->getComponent<engine::SpriteRenderer>()->sortingOrder, sea->sortingOrder + 1);
    EXPECT_EQ(sea->waveWrapper->child(0)->getComponent<engine::SpriteRenderer>()->sortingLayerName,
              "UnderSea");
    h.advance(2.0);
    engine::Vec3 out = sea->waveWrapper->child(2)->localPosition;
    EXPECT_NEAR(out.x, start.x, 1e-4f);
    // Two seconds carry this piece 0.1 down while its x stays put.
    EXPECT_NEAR(out.y, start.y - 0.1f, 1e-3f);

    sea->hideWave();
    sea->hideReef();
    EXPECT_FALSE(sea->waveWrapper->activeSelf());
    EXPECT_FALSE(sea->wave->activeSelf());
    EXPECT_FALSE(sea->reef->activeSelf());
}

}  // namespace
