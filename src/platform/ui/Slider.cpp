/*
 * Keeps a number within a range and mirrors it in the anchors of a fill and a handle node. Layout
 * loading, code and pointer input all end in setValue, which clamps, stores, moves the visuals and
 * then notifies. Presses and drags first turn the screen position into a fraction of the track.
 */
#include "platform/ui/Slider.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "platform/ui/SelectableFields.hpp"
#include "platform/ui/UiLayout.hpp"

namespace engine {

namespace {
void parseDirection(Slider& s, const Json& v, LoadContext& ctx) {
    std::string d;
    if (!layout_detail::readScalar(v, d)) return ctx.fail("expected \"leftToRight\" or \"bottomToTop\"");
    if (d == "leftToRight")
        s.direction = SliderDirection::LeftToRight;
    else if (d == "bottomToTop")
        s.direction = SliderDirection::BottomToTop;
    else
        ctx.fail("unknown direction '" + d + "'");
}

void parseValue(Slider& s, const Json& v, LoadContext& ctx) {
    float f = 0;
    if (!layout_detail::readScalar(v, f)) return ctx.fail("expected a number");
    // Loading a layout sets the value without raising onValueChanged.
    s.setValue(f, false);
}

const bool registered = [] {
    auto b = ComponentRegistry::instance().add<Slider>("Slider");
    // Fields may arrive in any order, so the value is clamped to the range again on awake.
    addSelectableFields(b)
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("direction", std::function<void(Slider&, const Json&, LoadContext&)>(parseDirection))
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("value", std::function<void(Slider&, const Json&, LoadContext&)>(parseValue))
        .field("onValueChanged", &Slider::onValueChanged);
    return b.done();
}();
}  // namespace

// An empty range gives 0 instead of dividing by zero. A reversed range works too: from 10 to 0,
// the value 7.5 gives -2.5 / -10 = 0.25.
float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setValue(float v, bool notify) {
    // std::clamp needs its bounds in order, and minValue may be the larger one.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    bool changed = v != value_;
    value_ = v;
    // Runs even for an unchanged value, since the range may have changed around it. It comes
    // before the event, so listeners find the visuals already moved.
    updateVisuals();
    if (changed && notify) onValueChanged.invoke(value_);
}

void Slider::setNormalizedValue(float t, bool notify) {
    setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f), notify);
}

void Slider::updateVisuals() {
    float t = normalizedValue();
    int axis = direction == SliderDirection::LeftToRight ? 0 : 1;
    if (SceneNode* f = fillRect.get(); f && f->rect) {
        f->rect->anchorMin = {0, 0};
        if (axis == 0)
            f->rect->anchorMax = {t, 1};
        else
            f->rect->anchorMax = {1, t};
    }
    // Both anchors get the same t along the axis, so the handle moves without being stretched by
    // them.
    if (SceneNode* h = handleRect.get(); h && h->rect) {
        if (axis == 0) {
            h->rect->anchorMin = {t, 0};
            h->rect->anchorMax = {t, 1};
        } else {
            h->rect->anchorMin = {0, t};
            h->rect->anchorMax = {1, t};
        }
    }
}

void Slider::setFromPointer(Vec2 screen) {
    if (!isInteractable()) return;
    // The track is the parent of the fill or handle, as a slider is usually built.
    SceneNode* area = node();
    if (SceneNode* h = handleRect.get(); h && h->parent())
        area = h->parent();
    else if (SceneNode* f = fillRect.get(); f && f->parent())
        area = f->parent();
    auto fr = UiLayout::frame(*area);
    if (!fr || !fr->toScreen.invertible()) return;
    Vec2 p = fr->toLocal(screen);
    const Rect& b = fr->box;
    // The fraction along the track: a box from x = -100 with width 200 and a pointer at -50 gives
    // 0.25. A track without size gives 0, and a pointer beyond the ends is clamped by
    // setNormalizedValue.
    float t = direction == SliderDirection::LeftToRight ? (b.w > 0 ? (p.x - b.x) / b.w : 0)
                                                        : (b.h > 0 ? (p.y - b.y) / b.h : 0);
    setNormalizedValue(t);
}

void Slider::pointerDown(const PointerEventData& e) {
    Selectable::pointerDown(e);
    setFromPointer(e.position);
}

void Slider::drag(const PointerEventData& e) {
    setFromPointer(e.position);
}

void Slider::inspect(nlohmann::json& out) const {
    Selectable::inspect(out);
    out["value"] = value_;
}

}  // namespace engine
