#pragma once
#include <optional>

#include "platform/render/Affine2D.hpp"
#include "platform/render/Rect.hpp"

namespace engine {

// A UI node resolved for one frame: its rect in its own space (origin at its pivot, reference
// units) and the map from that space to screen pixels.
struct UiFrame {
    Affine2D toScreen;
    Rect box;
    std::optional<Rect> clip;  // screen clip of the scroll views around it
    // Where the node's children are laid out when that is not its own rect, in its own space: the
    // play column of a screen canvas wider than its reference layout (see UiLayout).
    std::optional<Rect> column;
    // Screen bounds of the nearest control (a selectable) or picture (a panel, a button, a
    // banner) above the node: a text's glyphs keep inside it as well as inside their own rect.
    std::optional<Rect> room;

    // Axis-aligned bounds of the mapped rect in screen pixels (origin bottom-left).
    Rect screenBounds() const;
    Vec2 toLocal(Vec2 screen) const { return toScreen.inverse().apply(screen); }
    // Inside the rect and inside the clip.
    bool contains(Vec2 screen) const;
};

}  // namespace engine
