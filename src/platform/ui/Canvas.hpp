#pragma once
#include <string>
#include <vector>

#include "platform/math/Vec.hpp"
#include "platform/render/Affine2D.hpp"
#include "platform/render/Rect.hpp"
#include "platform/scene/Component.hpp"

namespace engine {

class Camera;

enum class CanvasRenderMode { Screen, World };
enum class CanvasScaleMode {
    // The reference layout always fits: match the width on screens taller than the reference
    // (every phone), the height on wider ones (tablets, desktops), so nothing is ever cut off.
    Expand,
    // Blend of width (0) and height (1) matching, in log space.
    MatchWidthOrHeight,
};

// The root of a UI tree. A screen canvas lays its tree out in reference units (640 x 1136 by
// default) scaled onto the window and draws after the world, in `sortOrder`. A world canvas is
// a node in world units (its rect in canvas units, usually under a small node scale), drawn
// among the sprites by its sorting layer and order.
class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    // Every canvas in existence, in no particular order: the UI finds its roots here instead of
    // walking whole scenes.
    static const std::vector<const Canvas*>& all();

    CanvasRenderMode renderMode = CanvasRenderMode::Screen;
    int sortOrder = 0;
    Vec2 referenceResolution{640, 1136};
    CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
    float matchWidthOrHeight = 0;
    // World canvases only.
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    // Screen canvases only: a world sorting layer drawn right over this canvas instead of with
    // the rest of the world, through each camera (empty: none).
    std::string overlayLayerName;

    int sortingLayer() const;
    // The index of `overlayLayerName`, or -1.
    int overlayLayer() const;
    // Screen pixels per reference unit, for the current window.
    float scaleFactor() const;
    // The root's own rect in its local space (origin at its pivot) and the map from that space to
    // screen pixels; for a world canvas through `camera` (null: the main camera). False when a
    // world canvas has no camera to be seen through.
    bool rootFrame(const Camera* camera, Affine2D& toScreen, Rect& box) const;

    int executionOrder() const override { return -1000; }
    // Brings the positions of the tree's nodes in line with their rects before anyone reads them.
    void awake() override;
};

}  // namespace engine
