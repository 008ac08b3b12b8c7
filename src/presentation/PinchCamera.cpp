#include "presentation/PinchCamera.hpp"

#include <algorithm>

#include "platform/input/Input.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/UiHitTest.hpp"
#include "presentation/AspectFitCamera.hpp"

using engine::Input;
using engine::Vec3;

namespace Tumblepaw {

namespace {

bool overUi(engine::Vec2 screenPoint) {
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
    if (n.get<engine::Ref<engine::SceneNode>>("sceneNode")) {
        emptyTap = false;
        return;
    }
    engine::Camera* main = engine::Camera::main();
    if (!main) return;
    emptyTap = true;
    mousePosition = pointerWorld(*main);
    cameraPosition = main->node()->position();
}

void PinchCamera::update() {
    wheel();
    if (!emptyTap) return;
    if (!Input::getMouseButton(0)) {
        emptyTap = false;
        return;
    }
    if (Input::touchCount() > 1)
        pinch();
    else
        scroll();
}

void PinchCamera::scroll() {
    engine::Camera* main = engine::Camera::main();
    if (!main) return;
    Vec3 w = pointerWorld(*main);
    Vec3 to = cameraPosition - (w - mousePosition);
    node()->setPosition(to);
    mousePosition = pointerWorld(*main);
    cameraPosition = to;
}

void PinchCamera::pinch() {
    if (Input::touchCount() != 2) return;
    engine::Camera* cam = zoomCamera();
    if (!cam) return;
    engine::Touch a = Input::getTouch(0), b = Input::getTouch(1);
    auto viewport = [cam](engine::Vec2 screen) { return cam->screenToViewportPoint(Vec3(screen)); };
    float dPrev =
        Vec3::distance(viewport(a.position - a.deltaPosition), viewport(b.position - b.deltaPosition));
    float dNow = Vec3::distance(viewport(a.position), viewport(b.position));
    float s = orthoZoomSpeed;
    cam->orthographicSize =
        std::clamp(cam->orthographicSize + (dPrev - dNow) * s * s * s, MIN_ORTHO_SIZE, MAX_ORTHO_SIZE);
}

void PinchCamera::wheel() {
    float notches = Input::mouseScrollDelta().y;
    if (notches == 0) return;
    engine::Camera* cam = zoomCamera();
    if (!cam || overUi(Input::mousePosition())) return;
    float target =
        std::clamp(cam->orthographicSize - notches * wheelZoomSpeed, MIN_ORTHO_SIZE, MAX_ORTHO_SIZE);
    // The aspect fitter rewrites the orthographic size from its own size every frame, so a
    // lasting zoom goes through the fitter, scaled by its current screen ratio.
    auto* fit = cam->node()->getComponent<Quillon::AspectFitCamera>();
    if (fit && fit->size > 0 && cam->orthographicSize > 0) {
        float ratio = cam->orthographicSize / fit->size;
        fit->size = target / ratio;
    }
    cam->orthographicSize = target;
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<PinchCamera>("PinchCamera")
                            .field("perspectiveZoomSpeed", &PinchCamera::perspectiveZoomSpeed)
                            .field("orthoZoomSpeed", &PinchCamera::orthoZoomSpeed)
                            .field("wheelZoomSpeed", &PinchCamera::wheelZoomSpeed)
                            .done();
}

}  // namespace Tumblepaw
