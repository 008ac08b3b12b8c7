/*
 * Pans and zooms the board camera from presses, pinches, wheel notches and direct calls. A gesture
 * notification that names no node starts a press, and update then turns it each frame into a drag,
 * a pinch or, on release, a possible first half of a double tap. Wheel, pinch and zoomStep all end
 * in zoomBy, which shares the framed size, zoom share and last written size with reframe. Drags
 * and pans are clamped once setPanLimit has been called.
 */
#include "presentation/PinchCamera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/input/Input.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/UiHitTest.hpp"
#include "presentation/AspectFitCamera.hpp"

using engine::Input;
using engine::Vec3;

namespace Tumblepaw {

namespace {

bool overUi(engine::Vec2 screenPoint) {
    // Hits tagged "NoUI" or "Ticker" count as empty space, so the wheel still zooms over them.
    for (const engine::UiHit& hit : engine::UiHitTest::raycastAll(screenPoint))
        if (hit.node && hit.node->tag != "NoUI" && hit.node->tag != "Ticker") return true;
    return false;
}

}  // namespace

void PinchCamera::awake() {
    engine::NotificationCenter::instance().addObserver(
        this, "onGesture", [this](const engine::Notification& n) { onGesture(n); });
}

engine::Camera* PinchCamera::zoomCamera() {
    if (engine::Camera* c = camera.get()) return c;
    return engine::Camera::main();
}

Vec3 PinchCamera::pointerWorld(engine::Camera& cam) const {
    engine::Vec2 p = Input::mousePosition();
    return cam.screenToWorldPoint(Vec3(p.x, p.y, 0));
}

void PinchCamera::onGesture(const engine::Notification& n) {
    // The press landed on a node, so it must not drag the board.
    if (n.get<engine::Ref<engine::SceneNode>>("sceneNode")) {
        emptyTap = false;
        return;
    }
    engine::Camera* main = engine::Camera::main();
    if (!main) return;
    const engine::Vec2 at = Input::mousePosition();
    // Needs the pan limits, since the centre is worked out from them; a negative lastTapUp_ means
    // there is no tap to pair with.
    if (panLimited && lastTapUp_ >= 0 && engine::Time::time() - lastTapUp_ <= DOUBLE_TAP_SECONDS &&
        (at - lastTapAt_).length() <= DOUBLE_TAP_SLOP) {
        // The middle of where the camera may go is the middle of the open island.
        lastTapUp_ = -1;
        emptyTap = false;  // this press centres; it doesn't drag as well
        node()->setPosition(
            {(panMin.x + panMax.x) * 0.5f, (panMin.y + panMax.y) * 0.5f, node()->position().z});
        return;
    }
    emptyTap = true;
    pressAt_ = at;
    mousePosition = pointerWorld(*main);
    cameraPosition = main->node()->position();
}

void PinchCamera::update() {
    // Runs before the early return because the wheel needs no press.
    wheel();
    if (!emptyTap) return;
    if (!Input::getMouseButton(0)) {
        emptyTap = false;
        const bool tap = (Input::mousePosition() - pressAt_).length() <= DOUBLE_TAP_SLOP;
        // A release too far from the press was a drag, and clears the time so that the next press
        // can't pair with it.
        lastTapUp_ = tap ? engine::Time::time() : -1;
        lastTapAt_ = pressAt_;
        return;
    }
    if (Input::touchCount() > 1)
        pinch();
    else
        scroll();
}

// Each min must not exceed its max, as std::clamp requires. The camera isn't moved until the next
// pan or drag.
void PinchCamera::setPanLimit(engine::Vec2 min, engine::Vec2 max) {
    panMin = min;
    panMax = max;
    panLimited = true;
}

void PinchCamera::zoomStep(float factor) {
    if (engine::Camera* cam = zoomCamera(); cam && factor > 0) zoomBy(*cam, factor);
}

void PinchCamera::pan(engine::Vec2 by) {
    Vec3 to = node()->position() + Vec3(by.x, by.y, 0);
    if (panLimited) {
        to.x = std::clamp(to.x, panMin.x, panMax.x);
        to.y = std::clamp(to.y, panMin.y, panMax.y);
    }
    node()->setPosition(to);
}

void PinchCamera::scroll() {
    engine::Camera* main = engine::Camera::main();
    if (!main) return;
    Vec3 w = pointerWorld(*main);
    Vec3 to = cameraPosition - (w - mousePosition);
    if (panLimited) {
        to.x = std::clamp(to.x, panMin.x, panMax.x);
        to.y = std::clamp(to.y, panMin.y, panMax.y);
    }
    node()->setPosition(to);
    // Moving the camera changes the world point under a still finger, so it is read again. With
    // the camera at 10 and the finger going from 5 to 7, the camera goes to 8 and the finger is
    // back at 5.
    mousePosition = pointerWorld(*main);
    cameraPosition = to;
}

void PinchCamera::zoomBy(engine::Camera& cam, float factor) {
    // The aspect fitter rewrites the orthographic size from its own size every frame, so a
    // lasting zoom goes through the fitter.
    auto* fit = cam.node()->getComponent<Quillon::AspectFitCamera>();
    float& size = fit ? fit->size : cam.orthographicSize;
    if (size != written_ || framed_ <= 0) {
        framed_ = size;  // framed anew (a map level-up, a window of another shape)
        zoom_ = 1;
    }
    if (framed_ <= 0) return;
    // Framed at 6, a factor of 0.5 gives size 3; another 0.5 would give a share of 0.25, which is
    // held at a third, size 2.
    zoom_ = std::clamp(zoom_ * factor, MIN_ZOOM, MAX_ZOOM);
    size = written_ = framed_ * zoom_;
    if (fit) fit->applyScreenRate();
}

void PinchCamera::reframe(engine::Camera& cam, float framedSize) {
    auto* fit = cam.node()->getComponent<Quillon::AspectFitCamera>();
    float& size = fit ? fit->size : cam.orthographicSize;
    // Must be compared before written_ is replaced below. Size 3 from a framing of 6 keeps its
    // share of 0.5, so a new framing of 8 shows 4.
    if (size != written_) zoom_ = 1;  // not zoomed since the last framing
    framed_ = framedSize;
    size = written_ = framed_ * zoom_;
    if (fit) fit->applyScreenRate();
}

void PinchCamera::pinch() {
    // Three or more fingers neither zoom nor drag.
    if (Input::touchCount() != 2) return;
    engine::Camera* cam = zoomCamera();
    if (!cam) return;
    engine::Touch a = Input::getTouch(0), b = Input::getTouch(1);
    float dPrev = (a.position - a.deltaPosition - (b.position - b.deltaPosition)).length();
    float dNow = (a.position - b.position).length();
    // Fingers spread to twice their distance: the board shows at twice the size.
    if (dPrev > 1 && dNow > 1) zoomBy(*cam, dPrev / dNow);
}

void PinchCamera::wheel() {
    float notches = Input::mouseScrollDelta().y;
    if (notches == 0) return;
    engine::Camera* cam = zoomCamera();
    if (!cam || overUi(Input::mousePosition())) return;
    // Notches multiply, so one up and one down cancel out within the range: at 0.08, two up give
    // 0.92 * 0.92 = 0.8464.
    zoomBy(*cam, std::pow(1.0f - wheelZoomSpeed, notches));
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<PinchCamera>("PinchCamera")
                            .field("perspectiveZoomSpeed", &PinchCamera::perspectiveZoomSpeed)
                            .field("wheelZoomSpeed", &PinchCamera::wheelZoomSpeed)
                            .done();
}

}  // namespace Tumblepaw
