/*
 * Scrolls a content node by changing its anchored position. Drags, the wheel, gliding and jumps to
 * a normalized position all go through moveBy(), which works in screen pixels, clamps the shift to
 * the viewport and reports what was really applied. A drag builds up velocity from those applied
 * shifts; once it ends, lateUpdate() spends the velocity and stops an axis that hits its limit.
 */
#include "platform/ui/ScrollRect.hpp"

#include <algorithm>
#include <cmath>

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiLayout.hpp"

namespace engine {

namespace {
const bool registered = ComponentRegistry::instance()
                            .add<ScrollRect>("ScrollRect")
                            .field("content", &ScrollRect::content)
                            .field("viewport", &ScrollRect::viewport)
                            .field("horizontal", &ScrollRect::horizontal)
                            .field("vertical", &ScrollRect::vertical)
                            .field("inertia", &ScrollRect::inertia)
                            .field("decelerationRate", &ScrollRect::decelerationRate)
                            .field("scrollSensitivity", &ScrollRect::scrollSensitivity)
                            .done();

// Returns the shift that keeps the viewport covered. Content from -100 to 300 in a viewport from
// 100 to 300 may shift by 0 to 200, so a request for 250 gives 200. The size test comes first
// because std::clamp needs its low bound not above its high one.
float clampShift(float s, float cLo, float cHi, float vLo, float vHi, bool fromTop) {
    if (cHi - cLo <= vHi - vLo) return fromTop ? vHi - cHi : vLo - cLo;  // fits: pin to the start
    return std::clamp(s, vHi - cHi, vLo - cLo);
}
}  // namespace

Vec2 ScrollRect::moveBy(Vec2 sd) {
    SceneNode* c = content.get();
    SceneNode* v = viewportNode();
    if (!c || !c->rect || !v || !c->parent()) return {0, 0};
    auto cf = UiLayout::frame(*c), vf = UiLayout::frame(*v), pf = UiLayout::frame(*c->parent());
    if (!cf || !vf || !pf || !pf->toScreen.invertible()) return {0, 0};
    if (!vertical) sd.y = 0;
    if (!horizontal) sd.x = 0;
    Rect cb = cf->screenBounds(), vb = vf->screenBounds();
    Vec2 s{0, 0};
    s.y = vertical ? clampShift(sd.y, cb.y, cb.yMax(), vb.y, vb.yMax(), true) : 0;
    s.x = horizontal ? clampShift(sd.x, cb.x, cb.xMax(), vb.x, vb.xMax(), false) : 0;
    // The anchored position lives in the parent's space, so the screen shift is converted as a
    // vector, without the parent's translation.
    Vec2 local = pf->toScreen.inverse().applyVector(s);
    if (local.x != 0 || local.y != 0) c->rect->anchoredPosition = c->rect->anchoredPosition + local;
    return s;
}

float ScrollRect::verticalNormalizedPosition() const {
    SceneNode* c = content.get();
    SceneNode* v = viewportNode();
    if (!c || !v) return 1;
    auto cf = UiLayout::frame(*c), vf = UiLayout::frame(*v);
    if (!cf || !vf) return 1;
    Rect cb = cf->screenBounds(), vb = vf->screenBounds();
    if (cb.h <= vb.h) return 1;
    // With content 400 high, a viewport of 200 and the content's top 50 above the viewport's, the
    // position is 1 - 50 / 200 = 0.75.
    return std::clamp(1 - (cb.yMax() - vb.yMax()) / (cb.h - vb.h), 0.0f, 1.0f);
}

void ScrollRect::setVerticalNormalizedPosition(float t) {
    SceneNode* c = content.get();
    SceneNode* v = viewportNode();
    if (!c || !v) return;
    auto cf = UiLayout::frame(*c), vf = UiLayout::frame(*v);
    if (!cf || !vf) return;
    Rect cb = cf->screenBounds(), vb = vf->screenBounds();
    if (cb.h <= vb.h) return;
    float wantTop = vb.yMax() + (1 - std::clamp(t, 0.0f, 1.0f)) * (cb.h - vb.h);
    // Any glide is dropped, or it would carry the content away from the requested position.
    velocity = {0, 0};
    moveBy({0, wantTop - cb.yMax()});
}

void ScrollRect::beginDrag(const PointerEventData&) {
    dragging_ = true;
    velocity = {0, 0};
}

void ScrollRect::drag(const PointerEventData& e) {
    // Velocity follows the applied shift, so pulling against a limit doesn't store up speed.
    Vec2 moved = moveBy(e.delta);
    float dt = Time::deltaTime();
    if (dt > 0) {
        Vec2 v = moved / dt;
        // Blends towards the newest speed to even out jitter: a 0.02 s frame takes 20% of it, and
        // frames of 0.1 s or more take it whole.
        float k = std::min(1.0f, dt * 10);
        velocity = velocity + (v - velocity) * k;
    }
}

void ScrollRect::endDrag(const PointerEventData&) {
    dragging_ = false;
    if (!inertia) velocity = {0, 0};
}

void ScrollRect::scroll(Vec2 wheel) {
    const Canvas* cv = UiLayout::canvasOf(*node());
    // Sensitivity is in reference units, so on a screen canvas it is scaled to pixels.
    float k = cv && cv->renderMode == CanvasRenderMode::Screen ? cv->scaleFactor() : 1.0f;
    velocity = {0, 0};
    // Wheel up shows what lies above, so the content moves down.
    moveBy({-wheel.x * scrollSensitivity * k, -wheel.y * scrollSensitivity * k});
}

void ScrollRect::lateUpdate() {
    float dt = Time::deltaTime();
    if (dragging_) return;
    if (inertia && velocity.length() > 1 && dt > 0) {
        Vec2 want = velocity * dt;
        Vec2 got = moveBy(want);
        // Losing more than half a pixel means the clamp cut the move, so that axis stops while the
        // other may glide on.
        if (std::fabs(got.x - want.x) > 0.5f) velocity.x = 0;
        if (std::fabs(got.y - want.y) > 0.5f) velocity.y = 0;
        // Raising the rate to dt makes the decay independent of frame rate: the factors over one
        // second multiply to the rate itself.
        velocity = velocity * std::pow(decelerationRate, dt);
    } else {
        velocity = {0, 0};
        moveBy({0, 0});  // keeps the content in bounds when the list shrinks
    }
}

}  // namespace engine
