/*
 * Each frame, compares the main camera with the framing CameraManager recorded and turns the
 * difference into a scale factor and a pixel shift for its node. Both are applied to the layout
 * values saved in awake, not to the last frame's result, so nothing accumulates. If an input is
 * missing or a size is not positive, the node returns to those values.
 */
#include "presentation/BoardAnchor.hpp"

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/UiLayout.hpp"
#include "presentation/CameraManager.hpp"

namespace Tumblepaw {

void BoardAnchor::awake() {
    rest_ = node()->rectTransform().anchoredPosition;
    restScale_ = node()->localScale;
}

void BoardAnchor::update() {
    if (!framing_)
        if (engine::Scene* s = scene()) framing_ = s->findObjectOfType<CameraManager>(true);
    engine::Camera* cam = engine::Camera::main();
    const engine::Canvas* canvas = engine::UiLayout::canvasOf(*node());
    CameraManager* framing = framing_.get();
    const float framedOrtho = framing ? framing->framedOrthographicSize() : 0;
    if (!cam || !canvas || !framing || !framing->framedPosition() || framedOrtho <= 0 ||
        cam->orthographicSize <= 0 || canvas->scaleFactor() <= 0) {
        node()->rectTransform().anchoredPosition = rest_;
        node()->localScale = restScale_;
        return;
    }
    // The board shows k times as big as framed; the framed centre has moved by `moved` pixels.
    const float k = framedOrtho / cam->orthographicSize;
    const float pixelsPerUnit = static_cast<float>(engine::Screen::height()) / (2 * cam->orthographicSize);
    const engine::Vec3 d = *framing->framedPosition() - cam->node()->position();
    const engine::Vec2 moved = engine::Vec2{d.x, d.y} * pixelsPerUnit;
    // With a framed size of 3, a current one of 1.5, a 1200-pixel screen and a scale factor of 2,
    // k is 2 and a unit is 400 pixels. A camera 0.5 to the right then shifts the element by -200
    // pixels, or -100 canvas units, and a rest x of 30 becomes 60 - 100 = -40.
    const engine::Vec2 at = rest_ * k + moved * (1 / canvas->scaleFactor());
    if (node()->rectTransform().anchoredPosition != at) node()->rectTransform().anchoredPosition = at;
    const engine::Vec3 scale{restScale_.x * k, restScale_.y * k, restScale_.z};
    if (node()->localScale != scale) node()->localScale = scale;
}

namespace {
const bool registered = engine::ComponentRegistry::instance().add<BoardAnchor>("BoardAnchor").done();
}

}  // namespace Tumblepaw
