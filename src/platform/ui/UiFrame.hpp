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

    // Axis-aligned bounds of the mapped rect in screen pixels (origin bottom-left).
    Rect screenBounds() const;
    Vec2 toLocal(Vec2 screen) const { return toScreen.inverse().apply(screen); }
    // Inside the rect and inside the clip.
    bool contains(Vec2 screen) const;
};

}  // namespace engine
