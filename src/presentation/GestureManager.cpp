/*
 * Turns a new press into at most one "onGesture" notification. update() ignores presses over the
 * UI, converts the point to world space and looks for a 2D collider there. A hit goes out through
 * _notify() with its node, and anything else through _emptyTap() with an empty node reference, so
 * listeners tell the two apart by "sceneNode".
 */
#include "presentation/GestureManager.hpp"

#include "platform/hub/NotificationCenter.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/UiHitTest.hpp"
#include "presentation/TapWrapper.hpp"

using engine::Vec2;
using engine::Vec3;

void GestureManager::update() {
    if (!TapWrapper::getMouseButtonDown()) return;
    Vec2 p = TapWrapper::getMousePosition();
    if (_isUiHit(p)) return;  // the press belongs to the UI
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    Vec3 w = camera->screenToWorldPoint(Vec3(p.x, p.y, 0));
    if (engine::BoxCollider2D* hit = engine::Physics2D::overlapPoint(w.xy()))
        _notify(hit->node(), TYPE::SINGLE);
    else
        _emptyTap();
}

bool GestureManager::_isUiHit(Vec2 _scrPos) const {
    // One element with neither tag is enough to claim the press; hits without a node don't count.
    int count = 0;
    for (const engine::UiHit& hit : engine::UiHitTest::raycastAll(_scrPos))
        if (hit.node && hit.node->tag != "NoUI" && hit.node->tag != "Ticker") ++count;
    return count > 0;
}

void GestureManager::_notify(engine::SceneNode* o, TYPE type) {
    if (!o) return;
    // "vector3" is the node's own position here, not the pressed point that _emptyTap() sends.
    engine::NotificationCenter::instance().post(
        this, "onGesture", {{"sceneNode", engine::Ref<engine::SceneNode>(o)}, {"vector3", o->position()}, {"type", type}});
}

void GestureManager::_emptyTap() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    Vec2 p = TapWrapper::getMousePosition();
    // Reads the pointer again instead of taking update()'s point.
    Vec3 w = camera->screenToWorldPoint(Vec3(p.x, p.y, 0));
    engine::NotificationCenter::instance().post(this, "onGesture",
                                                {{"sceneNode", engine::Ref<engine::SceneNode>()},
                                                 {"vector3", Vec3(w.x, w.y, 0)},
                                                 {"type", TYPE::SINGLE}});
}

namespace {
const bool registered = engine::ComponentRegistry::instance().add<GestureManager>("GestureManager").done();
}
