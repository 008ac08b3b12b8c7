/*
 * Rescales a node's rect by the text scale, keeping the designed size and offset apart from what
 * it last wrote, so repeated calls do not compound.
 */
#include "platform/ui/GrowWithText.hpp"

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/Text.hpp"

namespace engine {

namespace {
const bool registered = ComponentRegistry::instance()
                            .add<GrowWithText>("GrowWithText")
                            .field("size", &GrowWithText::size)
                            .field("move", &GrowWithText::move)
                            .done();
}  // namespace

void GrowWithText::apply(Vec2 parentSize) {
    SceneNode* n = node();
    if (!n || !n->rect) return;
    RectTransform& rt = *n->rect;
    if (!captured_) {
        baseSize_ = rt.sizeDelta;
        baseOffset_ = rt.anchoredPosition;
        captured_ = true;
    } else {
        // Per axis: code that sets the width leaves the designed height alone.
        if (rt.sizeDelta.x != writtenSize_.x) baseSize_.x = rt.sizeDelta.x;
        if (rt.sizeDelta.y != writtenSize_.y) baseSize_.y = rt.sizeDelta.y;
        // Only the movement since the last write is added: written at 30 and now at 35 shifts the
        // design by 5.
        baseOffset_ = baseOffset_ + (rt.anchoredPosition - writtenOffset_);
    }
    const float extra = Text::sizeScale() - 1;
    // The designed size along an axis: the anchors' span of the parent plus the delta.
    auto grown = [&](float delta, float anchorSpan, float share) {
        // A delta of 40 with no anchor span, a scale of 1.5 and a share of 1 gives 40 + 40 × 0.5 =
        // 60.
        return delta + (anchorSpan + delta) * extra * share;
    };
    rt.sizeDelta = {grown(baseSize_.x, parentSize.x * (rt.anchorMax.x - rt.anchorMin.x), size.x),
                    grown(baseSize_.y, parentSize.y * (rt.anchorMax.y - rt.anchorMin.y), size.y)};
    rt.anchoredPosition = {baseOffset_.x * (1 + extra * move.x), baseOffset_.y * (1 + extra * move.y)};
    // The next call compares against these to tell outside changes from its own.
    writtenSize_ = rt.sizeDelta;
    writtenOffset_ = rt.anchoredPosition;
}

}  // namespace engine
