#pragma once
#include <cstdint>

#include "platform/math/Vec.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/Component.hpp"
#include "presentation/InputGesture.hpp"

namespace Tumblepaw {

// Moves the camera with every press no other gesture claims, and keeps it gliding after a
// flick, losing a little speed each frame.
class CameraMoveInputGesture : public engine::Component, public InputGesture {
public:
    static constexpr float GLIDE_DECAY = 0.99f;  // per frame
    static constexpr float GLIDE_STOP = 0.001f;  // pixels per flick duration

    engine::Ref<engine::Camera> _camera;
    float _focus_distance = 10;
    float FlickDeltaTime = 0;
    engine::Vec3 AutoScrollDirection;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    int32_t Order() const override { return 9999; }
    bool IsGestureProcess(const GestureInfo&) override { return true; }
    void OnGestureDown(const GestureInfo& info) override;
    void OnGestureUp(const GestureInfo& info) override;
    void OnGestureDrag(const GestureInfo& info) override;
    void OnGestureFlick(const GestureInfo& info) override;

    // The world movement that follows a screen movement: dragging right moves the camera left.
    engine::Vec3 ScreenToWorld(engine::Vec3 delta) const;
    void DoMove(engine::Vec3 world_delta);
    void AutoScroll(float delta_time);
};

}  // namespace Tumblepaw
