/*
 * Turns raw SDL mouse, wheel and touch events into one state that the getters read during a frame.
 * handleEvent() filters events and either hands them to apply(), which changes the shared State,
 * or queues them when conflicts() sees that an earlier change would be hidden. beginFrame() drops
 * finished touches, clears the per-frame edges and replays the queue, so it has to run before the
 * new frame's events. Mouse and touch are recorded apart and joined again in the getters for
 * button 0 and the position.
 */
#include "platform/input/Input.hpp"

#include <algorithm>

#include "platform/input/Gamepad.hpp"
#include "platform/render/Screen.hpp"

namespace engine {

namespace {

constexpr int kButtons = 3;
// Has to differ from SDL_MOUSE_TOUCHID, or apply() would drop injected touches as copies of the
// mouse.
constexpr SDL_TouchID kInjectedTouchDevice = 1;

// touches and frameStart run in parallel: index i in one belongs to index i in the other, so both
// must grow and shrink together.
struct State {
    bool held[kButtons] = {};
    bool down[kButtons] = {};
    bool up[kButtons] = {};
    Vec2 mouse;
    Vec2 wheel;
    std::vector<Touch> touches;
    std::vector<Vec2> frameStart;  // per touch: position at the start of the frame
    int primaryFinger = -1;        // the finger that drives mouse button 0
    // Button 0 edges made by the finger, kept apart from down[0] and up[0], which belong to the
    // mouse.
    bool primaryBegan = false, primaryEnded = false;
    bool sawTouch = false;
    std::optional<bool> forcedTouch;
    std::vector<SDL_Event> deferred;
    bool deferring = false;
};

State& st() {
    static State s;
    return s;
}

// Returns -1 for further buttons, such as the side ones, so callers must check before indexing the
// arrays.
int sdlButtonIndex(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

Uint8 sdlButton(int i) {
    return i == 1 ? SDL_BUTTON_RIGHT : i == 2 ? SDL_BUTTON_MIDDLE : SDL_BUTTON_LEFT;
}

// Window points (top-left) to screen pixels (bottom-left).
Vec2 fromPoints(float x, float y) {
    // With a scale of 2 and a screen 1000 pixels high, the point (10, 20) becomes the pixel (20,
    // 960).
    float s = Screen::pointScale();
    return {x * s, Screen::height() - y * s};
}

// Normalised touch coordinates (top-left) to screen pixels.
Vec2 fromNormalised(float x, float y) {
    return {x * Screen::width(), Screen::height() - y * Screen::height()};
}

Touch* findTouch(int id) {
    for (auto& t : st().touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

size_t touchIndex(int id) {
    auto& t = st().touches;
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].fingerId == id) return i;
    return t.size();
}

bool ended(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

// Whether applying this event now would hide something a frame must show.
bool conflicts(const SDL_Event& e) {
    // A quick click gives down then up: the up waits because down[b] is still showing. For a held
    // button the reverse applies, and a new press waits for the up.
    State& s = st();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            int b = sdlButtonIndex(e.button.button);
            return b >= 0 && s.up[b];
        }
        case SDL_MOUSEBUTTONUP: {
            int b = sdlButtonIndex(e.button.button);
            return b >= 0 && s.down[b];
        }
        case SDL_FINGERDOWN: {
            // apply() would drop this as a repeated down while the ended touch is still listed;
            // after beginFrame() has removed it, the same id can start anew.
            Touch* t = findTouch(static_cast<int>(e.tfinger.fingerId));
            return t && ended(t->phase);
        }
        case SDL_FINGERUP: {
            // Ending it now would overwrite Began before a frame has shown it.
            Touch* t = findTouch(static_cast<int>(e.tfinger.fingerId));
            return t && t->phase == TouchPhase::Began;
        }
        default:
            return false;
    }
}

// The touch stays listed and primaryFinger stays set, so the lift position can be read until
// beginFrame() removes them.
void endTouch(Touch& t, TouchPhase phase) {
    State& s = st();
    t.phase = phase;
    if (t.fingerId == s.primaryFinger) s.primaryEnded = true;
}

void apply(const SDL_Event& e) {
    State& s = st();
    switch (e.type) {
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // our own touch emulation covers it
            s.mouse = fromPoints(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;
            int b = sdlButtonIndex(e.button.button);
            s.mouse = fromPoints(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (b < 0) return;
            bool press = e.type == SDL_MOUSEBUTTONDOWN;
            if (press) {
                s.sawTouch = false;
                if (!s.held[b]) s.down[b] = true;
            } else if (s.held[b]) {
                // A release without a recorded press, for instance after reset(), makes no up
                // edge.
                s.up[b] = true;
            }
            s.held[b] = press;
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return;
            // SDL negates the amounts when the direction is flipped; this turns them back. Several
            // wheel events in a frame add up.
            float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            s.wheel = s.wheel + Vec2(e.wheel.preciseX, e.wheel.preciseY) * dir;
            break;
        }
        case SDL_FINGERDOWN: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            s.sawTouch = true;
            int id = static_cast<int>(e.tfinger.fingerId);
            Vec2 p = fromNormalised(e.tfinger.x, e.tfinger.y);
            if (findTouch(id)) return;  // a repeated down for a finger we already track
            // Must be worked out before the push below, or the new finger would count itself.
            bool anyActive = std::any_of(s.touches.begin(), s.touches.end(),
                                         [](const Touch& t) { return !ended(t.phase); });
            s.touches.push_back({id, p, {0, 0}, TouchPhase::Began});
            s.frameStart.push_back(p);
            // With fingers 1 and 2 down, lifting 1 releases button 0 and finger 2 does not take
            // over; it takes a finger landing while no other is active.
            if (!anyActive && s.primaryFinger < 0) {
                s.primaryFinger = id;
                s.primaryBegan = true;
            }
            break;
        }
        case SDL_FINGERMOTION: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            size_t i = touchIndex(static_cast<int>(e.tfinger.fingerId));
            if (i == s.touches.size() || ended(s.touches[i].phase)) return;
            Touch& t = s.touches[i];
            t.position = fromNormalised(e.tfinger.x, e.tfinger.y);
            // Measured from the frame's start, so motions add up: from x 100 to 110 and then 130
            // gives 30, not 20.
            t.deltaPosition = t.position - s.frameStart[i];
            if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
            break;
        }
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            size_t i = touchIndex(static_cast<int>(e.tfinger.fingerId));
            if (i == s.touches.size() || ended(s.touches[i].phase)) return;
            Touch& t = s.touches[i];
            t.position = fromNormalised(e.tfinger.x, e.tfinger.y);
            t.deltaPosition = t.position - s.frameStart[i];
            // A negative pressure marks a cancelled touch (SDL has no event of its own for it).
            endTouch(t, e.tfinger.pressure < 0 ? TouchPhase::Canceled : TouchPhase::Ended);
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Window events skip the queue, so this acts at once. A lift still queued for such
                // a finger later finds the touch gone and is ignored.
                for (auto& t : s.touches)
                    if (!ended(t.phase)) endTouch(t, TouchPhase::Canceled);
            }
            break;
        default:
            break;
    }
}

const Touch* primaryTouch() {
    State& s = st();
    return s.primaryFinger < 0 ? nullptr : findTouch(s.primaryFinger);
}

SDL_Event mouseButtonEvent(Uint32 type, float x, float y, int button) {
    SDL_Event e{};
    e.type = type;
    e.button.timestamp = SDL_GetTicks();
    e.button.which = 0;
    e.button.button = sdlButton(button);
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    float s = Screen::pointScale();
    // The cast drops fractions: at scale 2, pixel 101 becomes point 50 and reads back as 100.
    e.button.x = static_cast<Sint32>(x / s);
    e.button.y = static_cast<Sint32>(y / s);
    return e;
}

}  // namespace

bool Input::isPointerEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return true;
        default:
            return false;
    }
}

// Down, up, down within one frame plays out over three: the first down shows at once, the up after
// the next call, and the second down, queued again behind that up, after the one following.
void Input::beginFrame() {
    State& s = st();
    for (size_t i = 0; i < s.touches.size();) {
        if (ended(s.touches[i].phase)) {
            if (s.touches[i].fingerId == s.primaryFinger) s.primaryFinger = -1;
            s.touches.erase(s.touches.begin() + static_cast<long>(i));
            s.frameStart.erase(s.frameStart.begin() + static_cast<long>(i));
            continue;
        }
        s.touches[i].phase = TouchPhase::Stationary;
        s.touches[i].deltaPosition = {0, 0};
        s.frameStart[i] = s.touches[i].position;
        ++i;
    }
    s.primaryBegan = s.primaryEnded = false;
    for (int b = 0; b < kButtons; ++b) s.down[b] = s.up[b] = false;
    s.wheel = {0, 0};
    // Must be off before the replay, or every replayed pointer event would be queued again.
    s.deferring = false;
    std::vector<SDL_Event> replay;
    // handleEvent() may queue into s.deferred during the replay, so the loop runs over a separate
    // list.
    replay.swap(s.deferred);
    for (auto& e : replay) handleEvent(e);
}

void Input::handleEvent(const SDL_Event& e) {
    State& s = st();
    if (!isPointerEvent(e) && e.type != SDL_WINDOWEVENT) return;
    // A press, a finger or the wheel: the pointer is in use, not a gamepad.
    if (isPointerEvent(e) && e.type != SDL_MOUSEMOTION) Gamepad::otherInput();
    // Once one event waits for the next frame, the rest follow it, so order is kept.
    if (isPointerEvent(e) && (s.deferring || conflicts(e))) {
        s.deferring = true;
        s.deferred.push_back(e);
        return;
    }
    apply(e);
}

void Input::reset() {
    st() = State{};
}

bool Input::getMouseButton(int b) {
    if (b < 0 || b >= kButtons) return false;
    if (b == 0) {
        if (const Touch* t = primaryTouch(); t && !ended(t->phase)) return true;
    }
    return st().held[b];
}

bool Input::getMouseButtonDown(int b) {
    if (b < 0 || b >= kButtons) return false;
    return st().down[b] || (b == 0 && st().primaryBegan);
}

bool Input::getMouseButtonUp(int b) {
    if (b < 0 || b >= kButtons) return false;
    return st().up[b] || (b == 0 && st().primaryEnded);
}

Vec2 Input::mousePosition() {
    // A finger's position never reaches st().mouse, so once the touch is gone the last mouse
    // position shows again.
    if (const Touch* t = primaryTouch()) return t->position;
    return st().mouse;
}

Vec2 Input::mouseScrollDelta() {
    return st().wheel;
}

int Input::touchCount() {
    return static_cast<int>(st().touches.size());
}

Touch Input::getTouch(int index) {
    auto& t = st().touches;
    if (index < 0 || index >= static_cast<int>(t.size())) return {};
    return t[static_cast<size_t>(index)];
}

bool Input::touchSupported() {
    if (st().forcedTouch) return *st().forcedTouch;
    return st().sawTouch;
}

void Input::setTouchSupported(std::optional<bool> forced) {
    st().forcedTouch = forced;
}

void Input::injectMouseMove(float x, float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.timestamp = SDL_GetTicks();
    float s = Screen::pointScale();
    e.motion.x = static_cast<Sint32>(x / s);
    e.motion.y = static_cast<Sint32>(y / s);
    handleEvent(e);
}

void Input::injectMouseDown(float x, float y, int button) {
    injectMouseMove(x, y);
    handleEvent(mouseButtonEvent(SDL_MOUSEBUTTONDOWN, x, y, button));
}

void Input::injectMouseUp(float x, float y, int button) {
    injectMouseMove(x, y);
    handleEvent(mouseButtonEvent(SDL_MOUSEBUTTONUP, x, y, button));
}

void Input::injectTouch(int fingerId, TouchPhase phase, float x, float y) {
    if (phase == TouchPhase::Stationary) return;  // a held finger sends nothing
    SDL_Event e{};
    // Ended and Canceled both become SDL_FINGERUP; the pressure set below tells them apart in
    // apply().
    e.type = phase == TouchPhase::Began   ? SDL_FINGERDOWN
             : phase == TouchPhase::Moved ? SDL_FINGERMOTION
                                          : SDL_FINGERUP;
    e.tfinger.timestamp = SDL_GetTicks();
    e.tfinger.touchId = kInjectedTouchDevice;
    e.tfinger.fingerId = fingerId;
    e.tfinger.x = x / static_cast<float>(Screen::width());
    e.tfinger.y = y / static_cast<float>(Screen::height());
    e.tfinger.pressure = phase == TouchPhase::Canceled ? -1.0f : 1.0f;
    handleEvent(e);
}

void Input::injectWheel(float dx, float dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.timestamp = SDL_GetTicks();
    e.wheel.x = static_cast<Sint32>(dx);
    e.wheel.y = static_cast<Sint32>(dy);
    // apply() reads the precise amounts; the integer ones above would turn 0.5 into 0.
    e.wheel.preciseX = dx;
    e.wheel.preciseY = dy;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    handleEvent(e);
}

}  // namespace engine
