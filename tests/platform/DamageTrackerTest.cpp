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

struct Change {
    const char* name;
    std::function<void(SceneNode& a, SceneNode& b)> apply;
};

void PrintTo(const Change& c, std::ostream* os) {
    *os << c.name;
}

const Change kChanges[] = {
    {"order", [](SceneNode& a, SceneNode&) { a.setAsLastSibling(); }},
    {"colour",
     [](SceneNode& a, SceneNode&) {
         a.getComponent<Image>()->color = {0.2f, 0.9f, 0.4f, 0.5f};
     }},
    {"sprite", [](SceneNode&, SceneNode& b) { b.getComponent<Image>()->sprite = "Sprites/blue"; }},
    {"moved",
     [](SceneNode& a, SceneNode&) {
         a.rectTransform().anchoredPosition = Vec2{30, -20};
     }},
    {"hidden", [](SceneNode&, SceneNode& b) { b.setActive(false); }},
};

class DamageTrackerTest : public RenderFixture, public ::testing::WithParamInterface<Change> {
protected:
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
    frame();
    frame();
    GetParam().apply(*a, *b);
    frame();
    ASSERT_FALSE(renderer.lastDamage().empty());
    const SDL_Rect& d = renderer.lastDamage().front();
    EXPECT_LT(d.w * d.h, renderer.width() * renderer.height() / 2) << "the change damaged most of the frame";
    std::vector<Uint8> tracked = picture();
    renderer.repaintAll();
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
    expectPixel(270, 480, rgb(255, 0, 0));
}

}  // namespace
