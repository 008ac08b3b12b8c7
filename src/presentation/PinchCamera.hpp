#pragma once
#include "platform/hub/NotificationCenter.hpp"
#include "platform/math/Vec.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/Component.hpp"

namespace Tumblepaw {

// Lets the player drag the board by pressing on empty space (the point under the finger
// follows the finger) and zoom with two fingers or, on a desktop, the mouse wheel.
class PinchCamera : public engine::Component {
public:
    // The zoom range, as shares of the size the board was framed at (the aspect fitter's size, or
    // the camera's own without one), so it is the same on every window shape.
    static constexpr float MIN_ZOOM = 1.0f / 3.0f;
    static constexpr float MAX_ZOOM = 1.25f;
    // Two taps on empty space this close in time and place bring the island back to the middle.
    static constexpr double DOUBLE_TAP_SECONDS = 0.4;
    static constexpr float DOUBLE_TAP_SLOP = 12;  // pixels a tap may move and still be a tap

    engine::Vec3 mousePosition;
    engine::Vec3 cameraPosition;
    bool emptyTap = false;
    engine::Ref<engine::Camera> camera;  // the main camera when not set
    // Kept for layouts made for a perspective camera; the board camera is always orthographic.
    float perspectiveZoomSpeed = 0.1f;
    // Share of the size one wheel notch takes off (scrolling up zooms in) or adds.
    float wheelZoomSpeed = 0.08f;
    // Where the camera's centre may go, in world units: set by whoever frames the board, so that
    // part of it always stays in view. Empty (the default) leaves the pan free.
    engine::Vec2 panMin{0, 0}, panMax{0, 0};
    bool panLimited = false;

    void awake() override;
    void update() override;

    void onGesture(const engine::Notification& n);
    void pinch();
    void scroll();
    // Zooms by the wheel's movement this frame unless the pointer is over the UI.
    void wheel();

    // Buttons and sticks (a gamepad's shoulders and right stick): zoom by a factor of the size
    // shown (below 1 zooms in), and move the view by world units within the pan limit.
    void zoomStep(float factor);
    void pan(engine::Vec2 by);

    void setPanLimit(engine::Vec2 min, engine::Vec2 max);
    // The board was framed anew at `framedSize` (the fitter's size) for another window: the
    // player's zoom share stays, now of the new size.
    void reframe(engine::Camera& cam, float framedSize);
    // The zoom now, as a share of the framed size (1: as framed).
    float zoom() const { return zoom_; }

private:
    // Multiplies the size by `factor` within the range; lasting, through the aspect fitter.
    void zoomBy(engine::Camera& cam, float factor);
    engine::Camera* zoomCamera();
    engine::Vec3 pointerWorld(engine::Camera& cam) const;

    engine::Vec2 pressAt_;    // where the current empty press began, in pixels
    engine::Vec2 lastTapAt_;  // where the last tap on empty space was
    double lastTapUp_ = -1;   // when it ended (-1: no tap to pair with)
    float framed_ = 0;        // the size as framed, before any zoom
    float zoom_ = 1;          // share of framed_ shown
    float written_ = -1;      // the size last written here: anything else is a new framing
};

}  // namespace Tumblepaw
