#pragma once
#include <array>
#include <optional>
#include <vector>

#include "platform/math/Vec.hpp"
#include "platform/render/Rect.hpp"
#include "platform/ui/UiFrame.hpp"
#include "platform/ui/UiHit.hpp"

namespace engine {

class Camera;
class Canvas;
class DrawContext;
class GrowWithText;
class Scene;
class SceneNode;

// Resolves UI rects onto the screen, draws canvases and hit-tests them.
//
// A UI node's localPosition is its pivot relative to its parent rect's pivot, in reference units.
// It is kept in step with the rect's anchoredPosition while rects resolve: when code (a tween,
// a fit manager) moved localPosition since the last resolve, that wins and the anchored position
// follows; otherwise the rect wins and localPosition is rewritten. Rects resolve when a frame
// is drawn, when frame() (or screenRect) asks for a node, and in the pointer's hit test every
// frame, which leaves out what a scroll viewport clips away from the pointer.
//
// A screen canvas on a window wider than its reference layout lays its nodes out in the play
// column, a centred strip of the reference's shape, so that edge-anchored controls stay beside
// what they belong to. Only backdrops (nodes stretched over all of their parent with no offset,
// down from the canvas) cover the whole window; what they hold keeps to the column.
class UiLayout {
public:
    // The outermost enabled canvas above the node (or on it); null for a node outside any canvas.
    static const Canvas* canvasOf(const SceneNode& node);
    // The node resolved for this frame; world canvases through `camera` (null: the main camera).
    static std::optional<UiFrame> frame(const SceneNode& node, const Camera* camera = nullptr);
    // Screen bounds in pixels, origin bottom-left.
    static std::optional<Rect> screenRect(const SceneNode& node);
    // [x, y, w, h] in window pixels with the origin at the top-left (tree dumps, scripts).
    static std::optional<std::array<float, 4>> screenRectTopLeft(const SceneNode& node);

    static void drawCanvas(const Canvas& canvas, DrawContext& ctx, const Camera* camera);

    // Every enabled graphic with raycastTarget under the point (screen pixels, origin
    // bottom-left), top-most first: screen canvases by descending sort order, then world
    // canvases seen through the main camera; inside a canvas, later-drawn first.
    static std::vector<UiHit> raycastAll(const Scene& scene, Vec2 screenPoint);
    // The same into `out` (cleared first), which keeps its room for the next call.
    static void raycastAll(const Scene& scene, Vec2 screenPoint, std::vector<UiHit>& out);
    // On Scene::current().
    static std::vector<UiHit> raycastAll(Vec2 screenPoint);

    // Resolves a whole tree (inactive nodes included), so positions read right after a layout
    // loads already agree with the rects.
    static void syncTree(SceneNode& root);

    // The node's enabled GrowWithText, from the layout's per-node scan: no component search
    // in the frame's walks.
    static GrowWithText* growOn(const SceneNode& node);
};

// Shorthand for callers that only need the hit list.
inline std::vector<UiHit> raycastAll(Vec2 screenPoint) {
    return UiLayout::raycastAll(screenPoint);
}

}  // namespace engine
