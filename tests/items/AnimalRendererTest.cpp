/*
 * Checks what AnimalRenderer shows for an animal record: the picture for its level, the side it
 * faces, the sweat pictures and the two movement effects. A test adds a record, lets the map
 * create the object, and reaches the renderer through rendererOf(). Changes made to the record
 * later show up when render() is called, while the effects are followed by advancing frames.
 */
#include <gtest/gtest.h>

#include "board/BoardTestFixture.hpp"
#include "items/Animal.hpp"
#include "items/AnimalRenderer.hpp"
#include "platform/tween/Tween.hpp"

using namespace Tumblepaw;
using Tumblepaw::BoxItemModule::Animal;
using Tumblepaw::BoxItemModule::AnimalRenderer;

namespace {

class AnimalRendererTest : public BoardTestFixture {
protected:
    void SetUp() override {
        BoardTestFixture::SetUp();
        // The tile positions fixed here decide which way the animals are expected to face.
        firstMapLevel();  // building tile 1 at (0, 0), the others around it
    }
    AnimalRenderer* rendererOf(const std::shared_ptr<AnimalData>& a) {
        return itemObject(a)->getComponent<AnimalRenderer>();
    }
};

TEST_F(AnimalRendererTest, PictureOfTheLevelOnTheRestingLayer) {
    auto a = animalRecord(2, 5);
    map->init();
    AnimalRenderer* r = rendererOf(a);
    EXPECT_EQ(r->renderer->sprite, "Sprites/Animals/dog_05");
    EXPECT_EQ(r->renderer->sortingLayerName, "BoxObject");
    EXPECT_EQ(r->renderer->node()->name, "RENDER");
    EXPECT_EQ(r->renderer->node()->localPosition, engine::Vec3(0, 0.15f, 0));
    EXPECT_EQ(r->renderer->node()->localScale, engine::Vec3(0.7f, 0.7f, 1));
    EXPECT_EQ(r->sweatRenderer->sortingLayerName, "UnitObject");

    a->level = 6;
    // render() has to put the layer back as well as the picture, or a dropped animal would stay on
    // the layer used for dragging.
    r->renderer->sortingLayerName = "UnitObject";  // as while dragged
    r->render();
    EXPECT_EQ(r->renderer->sprite, "Sprites/Animals/dog_06");
    EXPECT_EQ(r->renderer->sortingLayerName, "BoxObject");

    a->level = 99;  // no such row: the picture stays
    r->render();
    EXPECT_EQ(r->renderer->sprite, "Sprites/Animals/dog_06");
}

TEST_F(AnimalRendererTest, FacesItsBuilding) {
    struct Case {
        const char* where;
        int tile;
        bool mirrored;
    };
    // The picture is mirrored unless the animal stands to the right of its building at x = 0.
    // Tiles 3 and 4 have x = 1 and are not mirrored; tiles 2 and 5 have x = 0 and count with the
    // left side.
    const Case cases[] = {
        {"right of the building", 3, false}, {"left of it", 6, true},   {"straight above", 2, true},
        {"straight below", 5, true},         {"below right", 4, false},
    };
    for (const Case& c : cases) {
        db->boxItemDataList.clear();
        auto a = animalRecord(c.tile, 1, 1);
        map->createAnimal(a);
        EXPECT_EQ(rendererOf(a)->renderer->flipX, c.mirrored) << c.where;
    }
}

TEST_F(AnimalRendererTest, ClearingTheLinkKeepsTheMirroring) {
    auto a = animalRecord(6, 1, 1);
    map->init();
    ASSERT_TRUE(rendererOf(a)->renderer->flipX);
    // Zero means no building, so there is nothing to face and the last direction is kept.
    a->attackBoxMasterId = 0;
    rendererOf(a)->render();
    EXPECT_TRUE(rendererOf(a)->renderer->flipX);
}

TEST_F(AnimalRendererTest, SweatPicturesAlternateEveryThreeTenths) {
    auto a = animalRecord(2, 1);
    map->init();
    AnimalRenderer* r = rendererOf(a);
    engine::SceneNode* sweat = r->sweatRenderer->node();
    EXPECT_FALSE(sweat->activeSelf());
    struct Case {
        float time;
        const char* sprite;
    };
    // The picture follows from the time alone: an even number of whole 0.3 s steps shows the
    // first, an odd number the second. 1.0 s holds three steps, so it shows the second. The times
    // go back from 0.6 to 0.29 to show that no earlier call is remembered.
    for (const Case& c :
         {Case{0.0f, "Sprites/ase_1"}, Case{0.3f, "Sprites/ase_2"}, Case{0.6f, "Sprites/ase_1"},
          Case{0.29f, "Sprites/ase_1"}, Case{1.0f, "Sprites/ase_2"}}) {
        r->fxSweat(c.time);
        EXPECT_TRUE(sweat->activeSelf()) << c.time;
        EXPECT_EQ(r->sweatRenderer->sprite, c.sprite) << c.time;
    }
    // A negative time hides the sweat.
    r->fxSweat(-1);
    EXPECT_FALSE(sweat->activeSelf());
}

TEST_F(AnimalRendererTest, HopRestartsFromTheTile) {
    auto a = animalRecord(2, 1);
    map->init();
    engine::SceneNode* n = itemObject(a);
    engine::Vec3 home = boxObject(2)->position();
    AnimalRenderer* r = rendererOf(a);
    r->attackEffect();
    h.advance(0.3);
    EXPECT_NEAR(n->position().y, home.y + 0.1f, 1e-3f) << "top of the hop";
    // The second play begins while the animal is 0.1 above its tile. If it started from there
    // instead of the tile, the animal would end too high.
    r->attackEffect();
    EXPECT_EQ(n->position(), home) << "a new play starts from the tile";
    h.advance(0.7);
    EXPECT_NEAR(n->position().y, home.y, 1e-4f) << "and comes back down";
    EXPECT_FALSE(engine::Tween::isTweening(n));
}

TEST_F(AnimalRendererTest, LevelupSquashEndsAtFullSize) {
    auto a = animalRecord(2, 1);
    map->init();
    engine::SceneNode* n = itemObject(a);
    h.advance(0.5);
    rendererOf(a)->fxLevelup();
    // The tiny extra step goes just past the 0.1 s mark, where the animal is at its widest and
    // lowest. Another 0.1 s brings the narrow phase, and the last 0.3 s end at exactly full size,
    // so repeated level-ups don't change it.
    h.step(1, 0.1f);
    h.step(1, 0.001f);
    EXPECT_NEAR(n->localScale.x, 1.2f, 0.01f);
    EXPECT_NEAR(n->localScale.y, 0.8f, 0.01f);
    h.step(1, 0.1f);
    EXPECT_NEAR(n->localScale.x, 0.8f, 0.01f);
    h.advance(0.3);
    EXPECT_EQ(n->localScale, engine::Vec3::one());
}

}  // namespace
