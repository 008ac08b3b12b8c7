/*
 * Compares, byte for byte, the picture built up by partial repaints with a full repaint of the
 * same scene. A table of single changes drives one parameterised test; two more tests cover a
 * frame without changes and moves beneath opaque squares. Both comparisons keep one order: draw
 * two frames, change a node, draw once, look at the damage, copy the pixels, repaint everything
 * and compare. The copy has to come before the full repaint, which would otherwise replace the
 * pixels under test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/RenderFixture.hpp"
#include "platform/ui/Image.hpp"

// Two overlapping squares on a canvas; each case changes one thing about them between two frames.
// The frame painted where it changed must equal the same frame painted whole.

using namespace engine;

namespace {

// `name` also ends the generated test's name, so it must be unique and hold only letters, digits
// or underscores.
struct Change {
    const char* name;
    std::function<void(SceneNode& a, SceneNode& b)> apply;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Change.
void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

const Change kChanges[] = {
    {"order", [](SceneNode& a, SceneNode&) { a.setAsLastSibling(); }},
    {"colour",
     [](SceneNode& a, SceneNode&) {
         // Half alpha makes the square see-through, so what lies beneath it has to be repainted as
         // well.
         a.getComponent<Image>()->color = {0.2f, 0.9f, 0.4f, 0.5f};
     }},
    {"sprite", [](SceneNode&, SceneNode& b) { b.getComponent<Image>()->sprite = "Sprites/blue"; }},
    {"moved",
     [](SceneNode& a, SceneNode&) {
         // Both the old and the new place need paint: 200-unit squares at (0, 0) and (30, -20)
         // together span 230 × 220.
         a.rectTransform().anchoredPosition = Vec2{30, -20};
     }},
    {"hidden", [](SceneNode&, SceneNode& b) { b.setActive(false); }},
};

class DamageTrackerTest : public RenderFixture, public ::testing::WithParamInterface<Change> {
protected:
    // Returns a copy, so a later repaint can't alter it. Its size is pitch × height, which takes
    // in any padding at the row ends.
    std::vector<Uint8> picture() {
        const SDL_Surface* s = renderer.picture();
        const auto* p = static_cast<const Uint8*>(s->pixels);
        return {p, p + static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h)};
    }
    SceneNode* square(SceneNode* canvas, const char* name, const char* sprite, Vec2 pos) {
        SceneNode* n = uiChild(canvas, name, {0.5f, 0.5f}, pos, {200, 200});
        n->addComponent<Image>()->sprite = sprite;
        return n;
    }
};

TEST_P(DamageTrackerTest, AChangedFrameEqualsItsWholeRedraw) {
    SceneNode* canvas = screenCanvas();
    SceneNode* a = square(canvas, "A", "Sprites/red", {0, 0});
    SceneNode* b = square(canvas, "B", "Sprites/green", {80, 60});
    // Two frames go by before the change, so the damage read later is not that of the first full
    // paint.
    frame();
    frame();
    GetParam().apply(*a, *b);
    frame();
    // Stops the test when the list is empty, since front() would then be undefined.
    ASSERT_FALSE(renderer.lastDamage().empty());
    const SDL_Rect& d = renderer.lastDamage().front();
    EXPECT_LT(d.w * d.h, renderer.width() * renderer.height() / 2) << "the change damaged most of the frame";
    std::vector<Uint8> tracked = picture();
    renderer.repaintAll();
    // Comparing inside EXPECT_TRUE keeps a failure from printing the pixel vectors.
    EXPECT_TRUE(tracked == picture()) << "stale pixels after a change of " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Changes, DamageTrackerTest, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderFixture, AFrameThatChangesNothingPaintsNothing) {
    SceneNode* canvas = screenCanvas();
    uiChild(canvas, "A", {0.5f, 0.5f}, {0, 0}, {200, 200})->addComponent<Image>()->sprite = "Sprites/red";
    frame();
    EXPECT_FALSE(renderer.lastDamage().empty()) << "the first frame is painted";
    frame();
    EXPECT_TRUE(renderer.lastDamage().empty());
    // The square is still there although the second frame painted nothing: the picture carries
    // over between frames.
    expectPixel(270, 480, rgb(255, 0, 0));
}

// A small square drawn under two opaque squares that overlap: a move wholly under them (under
// one, or across the seam of both) changes no pixel and damages nothing; a move out from under
// them, or one drawn over them, damages, and every frame still equals its whole redraw.
TEST_F(RenderFixture, AChangeUnderOpaqueDrawsIsHidden) {
    // `hidden` means that no damage is expected. Left covers x -190 to 10 and Right -10 to 190,
    // both y -100 to 100. Across the seam, the 40-unit square goes from x -30..10 to -10..30, so
    // neither cover alone hides both places. At y 160 it spans 140 to 180, clear of both.
    struct Case {
        const char* name;
        Vec2 from, to;
        bool onTop, hidden;
    } cases[] = {
        {"under one", {-120, 0}, {-100, 20}, false, true},
        {"across the seam", {-10, 0}, {10, -10}, false, true},
        {"out from under", {-120, 0}, {-120, 160}, false, false},
        {"over them", {-120, 0}, {-100, 20}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneNode* canvas = screenCanvas();
        SceneNode* small = uiChild(canvas, "Small", {0.5f, 0.5f}, c.from, {40, 40});
        small->addComponent<Image>()->sprite = "Sprites/blue";
        // Left and Right are added after Small and so are drawn over it, unless onTop moves Small
        // to the end.
        uiChild(canvas, "Left", {0.5f, 0.5f}, {-90, 0}, {200, 200})->addComponent<Image>()->sprite =
            "Sprites/red";
        uiChild(canvas, "Right", {0.5f, 0.5f}, {90, 0}, {200, 200})->addComponent<Image>()->sprite =
            "Sprites/green";
        if (c.onTop) small->setAsLastSibling();
        frame();
        frame();
        small->rectTransform().anchoredPosition = c.to;
        frame();
        EXPECT_EQ(renderer.lastDamage().empty(), c.hidden);
        const SDL_Surface* s = renderer.picture();
        const auto* p = static_cast<const Uint8*>(s->pixels);
        std::vector<Uint8> tracked(p, p + static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h));
        renderer.repaintAll();
        EXPECT_TRUE(std::memcmp(tracked.data(), s->pixels, tracked.size()) == 0) << "stale pixels";
        // Removes this case's squares and draws once without them, so they don't carry over into
        // the next case.
        canvas->destroy();
        frame();
    }
}

}  // namespace
