#pragma once
#include <optional>

#include "platform/math/Vec.hpp"

namespace engine {

// Anchors, pivot, offset and size of a UI node's rect, relative to its parent's rect, in
// reference units (640 x 1136 for screen canvases). Anchors and pivot are normalised, y grows
// upwards.
struct RectShape {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // The rectangle inside a parent rectangle (x, y of the lower-left corner, w, h).
    struct Box {
        float x = 0, y = 0, w = 0, h = 0;
        bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    };
    Box resolve(const Box& parent) const {
        float ax0 = parent.x + parent.w * anchorMin.x, ax1 = parent.x + parent.w * anchorMax.x;
        float ay0 = parent.y + parent.h * anchorMin.y, ay1 = parent.y + parent.h * anchorMax.y;
        float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
        float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
        float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
        return {px - w * pivot.x, py - h * pivot.y, w, h};
    }
};

// Layout rectangle of a UI node. Its own fields are the phone (portrait) shape; a node the
// landscape layout moves carries a second shape, used instead while the window is landscape and
// laid out against the whole window rather than the play column.
struct RectTransform : RectShape {
    std::optional<RectShape> landscape;

    // The shape in use for a window of that orientation: what resolves, and what moves write to.
    RectShape& shape(bool wide) { return wide && landscape ? *landscape : *this; }
    const RectShape& shape(bool wide) const { return wide && landscape ? *landscape : *this; }
};

}  // namespace engine
