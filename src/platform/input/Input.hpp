#pragma once
#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/math/Vec.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // screen pixels, origin bottom-left
    Vec2 deltaPosition;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

// Pointer state per frame, from SDL mouse and touch events. Call beginFrame() once at the start
// of every frame, then feed the frame's events through handleEvent(). Injected events build an
// SDL_Event and take exactly the same path.
//
// A press and its release arriving in the same frame are split over two frames (the release,
// and everything after it, is held back to the next beginFrame), so no press goes unseen.
// The first finger also drives mouse button 0, as phones report it.
class Input {
public:
    static void beginFrame();
    static void handleEvent(const SDL_Event& e);
    // Mouse, wheel and touch events: the pointer's own.
    static bool isPointerEvent(const SDL_Event& e);
    // Forgets every pointer, pending event and override.
    static void reset();

    // Buttons 0 (left), 1 (right), 2 (middle).
    static bool getMouseButton(int button);
    static bool getMouseButtonDown(int button);
    static bool getMouseButtonUp(int button);
    static Vec2 mousePosition();  // screen pixels, origin bottom-left
    static Vec2 mouseScrollDelta();

    static int touchCount();
    // The i-th active touch, in the order the fingers went down; a default touch when out of range.
    static Touch getTouch(int index);
    // Whether the pointer is a touch screen: true once a finger was seen, until the next real
    // mouse press (so hybrid devices follow whatever was used last). Tests may force it.
    static bool touchSupported();
    static void setTouchSupported(std::optional<bool> forced);

    // Injection in window pixels with the origin at the top-left, like screenshots and scripts.
    static void injectMouseMove(float x, float y);
    static void injectMouseDown(float x, float y, int button = 0);
    static void injectMouseUp(float x, float y, int button = 0);
    static void injectTouch(int fingerId, TouchPhase phase, float x, float y);
    static void injectWheel(float dx, float dy);
};

}  // namespace engine
