#pragma once
#include "platform/input/Input.hpp"
#include "platform/math/Vec.hpp"

// The one source of pointer state: the first touch where the device has touch, else mouse
// button 0, so every other part works the same on a phone and on a desktop.
class TapWrapper {
public:
    static engine::Vec2 getMousePosition();
    static bool isPhaze(engine::TouchPhase phaze);
    static bool getMouseButtonDown() { return isPhaze(engine::TouchPhase::Began); }
    static bool getMouseButtonUp() { return isPhaze(engine::TouchPhase::Ended); }
    static bool getMouseButton() {
        return isPhaze(engine::TouchPhase::Stationary) || isPhaze(engine::TouchPhase::Moved) ||
               isPhaze(engine::TouchPhase::Began);
    }
    static int getFingerCount();
};
