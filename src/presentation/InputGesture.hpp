#pragma once
#include <cstdint>

#include "platform/math/Vec.hpp"

// The shared per-frame record of the tracked pointer; receivers read it during the call only.
struct GestureInfo {
    engine::Vec3 ScreenPosition;
    engine::Vec3 DeltaPosition;
    double DeltaTime = 0;
    engine::Vec3 DragDistance;
    int32_t TouchId = 0;
    bool IsDown = false;
    bool IsUp = false;
    bool IsDrag = false;
};

// A drag-and-flick client of InputGestureManager; lower Order is asked first.
class InputGesture {
public:
    virtual ~InputGesture() = default;
    virtual int32_t Order() const = 0;
    virtual bool IsGestureProcess(const GestureInfo& info) = 0;
    virtual void OnGestureDown(const GestureInfo& info) = 0;
    virtual void OnGestureUp(const GestureInfo& info) = 0;
    virtual void OnGestureDrag(const GestureInfo& info) = 0;
    virtual void OnGestureFlick(const GestureInfo& info) = 0;
};
