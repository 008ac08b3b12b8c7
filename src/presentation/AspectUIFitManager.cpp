/*
 * Spreads a 640 by 1136 UI over taller screens by moving top elements up, bottom elements down and
 * stretching others. awake() records the starting positions and sizes, and fit() works from those
 * records, so repeated fits do not add up. update() fits again when the main camera's aspect
 * changes.
 */
#include "presentation/AspectUIFitManager.hpp"

#include <cmath>

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/render/Screen.hpp"

using engine::Vec2;

namespace {
// UI elements move by their rect; anything else by its local position.
Vec2 positionOf(engine::SceneNode& n) { return n.rect ? n.rect->anchoredPosition : n.localPosition.xy(); }
void place(engine::SceneNode& n, Vec2 p) {
    if (n.rect)
        n.rect->anchoredPosition = p;
    else
        n.localPosition = {p.x, p.y, n.localPosition.z};
}
}  // namespace

void AspectUIFitManager::awake() {
    aspectRate = 640.0f / 1136.0f;
    _camera = engine::Camera::main();
    // Null references get an entry too, so each default keeps the index of its element; fit()
    // relies on this, and the lists must not grow after awake().
    for (auto& r : topDirection) topDefault.push_back(r ? positionOf(*r) : Vec2{});
    for (auto& r : bottomDirection) bottomDefault.push_back(r ? positionOf(*r) : Vec2{});
    for (auto& r : height) sizeDefault.push_back(r ? r->rectTransform().sizeDelta : Vec2{});
    fit();
}

void AspectUIFitManager::update() {
    if (!_camera) _camera = engine::Camera::main();
    if (_camera && std::fabs(_camera->aspect() - cameraAspect) > 1e-6f) fit();
}

void AspectUIFitManager::fit() {
    // Zero stands for no camera, so update() fits again once one turns up.
    cameraAspect = _camera ? _camera->aspect() : 0;
    engine::Rect safe = engine::Screen::safeArea();
    float W = safe.w, H = safe.h;
    float E = 0;
    // E is the extra height in design units. A safe area of 1280x2672 gives k = 2 and E = (2672 -
    // 2272) / 2 = 200: top elements rise 100, bottom ones drop 100 and heights gain 200. Wider
    // shapes keep E at 0, which restores the defaults.
    if (W > 0 && 1136.0f / 640.0f < H / W) {
        float k = W / 640.0f;
        E = (H - 1136.0f * k) / k;
    }
    for (size_t i = 0; i < topDirection.size(); ++i)
        if (auto* n = topDirection[i].get()) place(*n, topDefault[i] + Vec2{0, E / 2});
    for (size_t i = 0; i < bottomDirection.size(); ++i)
        if (auto* n = bottomDirection[i].get()) place(*n, bottomDefault[i] - Vec2{0, E / 2});
    for (size_t i = 0; i < height.size(); ++i)
        if (auto* n = height[i].get()) n->rectTransform().sizeDelta = sizeDefault[i] + Vec2{0, E};
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<AspectUIFitManager>("AspectUIFitManager")
                            .field("topDirection", &AspectUIFitManager::topDirection)
                            .field("bottomDirection", &AspectUIFitManager::bottomDirection)
                            .field("height", &AspectUIFitManager::height)
                            .done();
}
