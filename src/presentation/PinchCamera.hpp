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
    static constexpr float MIN_ORTHO_SIZE = 1.0f;
    static constexpr float MAX_ORTHO_SIZE = 3.0f;

    engine::Vec3 mousePosition;
    engine::Vec3 cameraPosition;
    bool emptyTap = false;
    engine::Ref<engine::Camera> camera;  // the main camera when not set
    // Kept for layouts made for a perspective camera; the board camera is always orthographic.
    float perspectiveZoomSpeed = 0.1f;
    float orthoZoomSpeed = 0.1f;  // used cubed
    // Orthographic size per wheel notch; scrolling up zooms in.
    float wheelZoomSpeed = 0.2f;

    void awake() override;
    void update() override;

    void onGesture(const engine::Notification& n);
    void pinch();
    void scroll();
    // Zooms by the wheel's movement this frame unless the pointer is over the UI.
    void wheel();

private:
    engine::Camera* zoomCamera();
    engine::Vec3 pointerWorld(engine::Camera& cam) const;
};

}  // namespace Tumblepaw
