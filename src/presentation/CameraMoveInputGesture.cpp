/*
 * Pans the camera in x and z from drags, and lets it glide on after a flick. Registered with
 * InputGestureManager while enabled, its handlers either move the camera at once or store the
 * flick in AutoScrollDirection and FlickDeltaTime, which update then plays out frame by frame
 * through AutoScroll. Both routes convert pixels with ScreenToWorld and end in DoMove.
 */
#include "presentation/CameraMoveInputGesture.hpp"

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/time/Time.hpp"
#include "presentation/InputGestureManager.hpp"

using engine::Vec3;

namespace Tumblepaw {

void CameraMoveInputGesture::onEnable() {
    if (InputGestureManager* m = InputGestureManager::Instance()) m->RegisterGesture(this);
    if (engine::Scene* s = scene()) _camera = s->findObjectOfType<engine::Camera>();
}

void CameraMoveInputGesture::onDisable() {
    // Never create the dispatcher just to leave it (the scene may be going away).
    if (InputGestureManager::hasInstance()) InputGestureManager::Instance()->UnregisterGesture(this);
}

void CameraMoveInputGesture::update() {
    AutoScroll(engine::Time::deltaTime());
}

void CameraMoveInputGesture::OnGestureDown(const GestureInfo&) {
    // A new touch halts a glide that is still running.
    AutoScrollDirection = Vec3::zero();
}

void CameraMoveInputGesture::OnGestureUp(const GestureInfo&) {}

void CameraMoveInputGesture::OnGestureDrag(const GestureInfo& info) {
    DoMove(ScreenToWorld(info.DeltaPosition));
}

void CameraMoveInputGesture::OnGestureFlick(const GestureInfo& info) {
    FlickDeltaTime = static_cast<float>(info.DeltaTime);
    AutoScrollDirection = info.DragDistance;
}

Vec3 CameraMoveInputGesture::ScreenToWorld(Vec3 delta) const {
    engine::Camera* cam = _camera.get();
    if (!cam) return Vec3::zero();
    // Origin minus delta gives the reverse of the finger's movement, so the camera moves against
    // the drag and the scene seems to follow the finger.
    return cam->screenToWorldPoint(Vec3(0, 0, _focus_distance)) -
           cam->screenToWorldPoint(Vec3(delta.x, delta.y, _focus_distance));
}

void CameraMoveInputGesture::DoMove(Vec3 world_delta) {
    engine::Camera* cam = _camera.get();
    if (!cam) return;
    // The mover works in the x-z plane: vertical screen movement never shifts the camera.
    engine::SceneNode* n = cam->node();
    n->setPosition(n->position() + Vec3(world_delta.x, 0, world_delta.z));
}

void CameraMoveInputGesture::AutoScroll(float delta_time) {
    if (AutoScrollDirection.length() <= GLIDE_STOP) return;
    if (!(FlickDeltaTime > 0)) {
        // A flick without duration has no speed to glide at.
        AutoScrollDirection = Vec3::zero();
        return;
    }
    // The flick's distance was covered in FlickDeltaTime, so each frame gets its share: 120 pixels
    // in 0.1 seconds and a 0.02-second frame give a fifth, 24 pixels' worth. The decay comes after
    // the move, so the first step has the flick's full speed.
    DoMove(ScreenToWorld(AutoScrollDirection) * (delta_time / FlickDeltaTime));
    AutoScrollDirection = AutoScrollDirection * GLIDE_DECAY;
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<CameraMoveInputGesture>("CameraMoveInputGesture")
                            .field("_focus_distance", &CameraMoveInputGesture::_focus_distance)
                            .done();
}

}  // namespace Tumblepaw
