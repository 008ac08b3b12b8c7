/*
 * Fits the camera on its own node to the window by comparing the height-to-width ratios of the
 * design aspect and the window. awake() finds that camera, creates a background camera from a
 * template if none is set, and applies the first fit; update() applies it again when the camera's
 * aspect, the size or the pillarbox flag calls for it.
 */
#include "presentation/AspectFitCamera.hpp"

#include <cmath>

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/layout/LayoutLoader.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Screen.hpp"
#include "platform/scene/Scene.hpp"
#include "presentation/TemplateFinder.hpp"

namespace Quillon {

void AspectFitCamera::awake() {
    aspectRate = 9.0f / 16.0f;
    _mainCamera = node()->getComponent<engine::Camera>();
    engine::Scene* scene = node()->scene();
    if (!_backgroundCamera && scene) {
        if (auto tpl = Tumblepaw::TemplateFinder::getTemplate(backgroundCameraTemplate)) {
            std::string err;
            if (engine::SceneNode* bg = engine::instantiate(*tpl, nullptr, &err)) {
                engine::Vec3 at = node()->position();
                // The background camera takes this node's x and y but keeps the template's own z.
                bg->localPosition = {at.x, at.y, bg->localPosition.z};
                _backgroundCamera = bg->getComponent<engine::Camera>();
            } else {
                engine::log::error("background camera: {}", err);
            }
        }
    }
    applyScreenRate();
    prevSize = size;
}

void AspectFitCamera::update() {
    if (!_mainCamera) return;
    // aspectRate stays at 9:16, so on other shapes the fit is applied on each update, which picks
    // up window resizes.
    if (std::fabs(_mainCamera->aspect() - aspectRate) > 1e-6f || size != prevSize ||
        pillarbox != pillarboxed_)
        applyScreenRate();
}

void AspectFitCamera::applyScreenRate() {
    if (!_mainCamera) return;
    pillarboxed_ = pillarbox;
    float T = aspect.y / aspect.x;
    float S = static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
    // Wider window than the design. At 1600x900, T is 1.778 and S 0.5625, so the pillarbox strip
    // is 0.316 of the width and starts at 0.342.
    if (T > S) {
        _mainCamera->viewport =
            pillarbox ? engine::Rect{(1 - S / T) * 0.5f, 0, S / T, 1} : engine::Rect{0, 0, 1, 1};
        _mainCamera->orthographicSize = size;
    } else {
        _mainCamera->viewport = {0, 0, 1, 1};
        // Scaling by S / T keeps the visible width: size 3 on a 900x2000 window gives 3 * 2.222 /
        // 1.778 = 3.75.
        _mainCamera->orthographicSize = S * size / T;
    }
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<AspectFitCamera>("AspectFitCamera")
                            .field("size", &AspectFitCamera::size)
                            .field("pillarbox", &AspectFitCamera::pillarbox)
                            .field("aspect", &AspectFitCamera::aspect)
                            .field("backgroundCameraTemplate", &AspectFitCamera::backgroundCameraTemplate)
                            .done();
}

}  // namespace Quillon
