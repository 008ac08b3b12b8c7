/*
 * Answers the pointer's phase from the first touch on touch devices and from mouse button 0
 * elsewhere.
 */
#include "presentation/TapWrapper.hpp"

using engine::Input;
using engine::TouchPhase;

engine::Vec2 TapWrapper::getMousePosition() {
    if (Input::touchSupported() && Input::touchCount() > 0) return Input::getTouch(0).position;
    return Input::mousePosition();
}

bool TapWrapper::isPhaze(TouchPhase phaze) {
    if (Input::touchSupported()) return Input::touchCount() > 0 && Input::getTouch(0).phase == phaze;
    switch (phaze) {
        case TouchPhase::Began:
            return Input::getMouseButtonDown(0);
        // A held button counts as Moved even when it is still; Stationary stays false for the
        // mouse, and getMouseButton() sees the hold through this case.
        case TouchPhase::Moved:
            return Input::getMouseButton(0);
        case TouchPhase::Ended:
            return Input::getMouseButtonUp(0);
        case TouchPhase::Stationary:
        case TouchPhase::Canceled:
            return false;
    }
    return false;
}

int TapWrapper::getFingerCount() {
    if (Input::touchSupported()) return Input::touchCount();
    return Input::getMouseButton(0) ? 1 : 0;
}
