/*
 * Keeps the state of one controller for the whole process. Events from SDL and from the inject
 * functions both go through handleEvent(), which fills the pressed and held buttons and the axes
 * that queries such as axis() read. The engine resets this state when it is constructed, opens the
 * pads once it has a window and closes them when it is destroyed. While one pad is open, others
 * that are plugged in wait until it is removed.
 */
#include "platform/input/Gamepad.hpp"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.hpp"

namespace engine {

namespace {

// Applied on reading, in axis(); axes_ keeps the undamped value.
constexpr float kDeadZone = 0.2f;

Gamepad::Style styleOf(SDL_GameController* pad) {
    switch (SDL_GameControllerGetType(pad)) {
        case SDL_CONTROLLER_TYPE_PS3:
        case SDL_CONTROLLER_TYPE_PS4:
        case SDL_CONTROLLER_TYPE_PS5:
            return Gamepad::Style::PlayStation;
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
        case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
            return Gamepad::Style::Nintendo;
        default:
            return Gamepad::Style::Xbox;
    }
}

}  // namespace

// opened_ is set only once SDL has started, so after a failure close() has nothing to undo and a
// later call can try again.
void Gamepad::open() {
    if (opened_) return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log::warning("no gamepads: {}", SDL_GetError());
        return;
    }
    opened_ = true;
    // A pad that fails to open leaves pad_ null, so the search goes on to the next one.
    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i)
        if (SDL_IsGameController(i)) use(SDL_GameControllerOpen(i));
}

void Gamepad::close() {
    if (pad_) SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    if (opened_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    opened_ = false;
}

// Takes over the handle, which close() or a removal event gives back. Callers check that pad_ is
// null first, since an older handle would be overwritten unclosed.
void Gamepad::use(SDL_GameController* pad) {
    if (!pad) return;
    pad_ = pad;
    style_ = styleOf(pad);
    log::info("gamepad: {}", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "unnamed");
}

void Gamepad::reset() {
    down_.clear();
    held_.clear();
    std::fill(std::begin(axes_), std::end(axes_), 0.0f);
    lastInput_ = false;
    injected_ = false;
    style_ = Style::Xbox;
    rumbles_ = 0;
}

void Gamepad::handleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (!pad_) use(SDL_GameControllerOpen(e.cdevice.which));
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // A removal event carries an instance id, while the added event above carries a device
            // index.
            if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
                // Otherwise a button or stick held at unplugging could stay on with no release to
                // end it.
                held_.clear();
                std::fill(std::begin(axes_), std::end(axes_), 0.0f);
                // Another pad still plugged in takes over.
                for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i)
                    if (SDL_IsGameController(i)) use(SDL_GameControllerOpen(i));
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            // A release erases only held_, so a tap that starts and ends between two frames still
            // shows in down_.
            down_.insert(e.cbutton.button);
            held_.insert(e.cbutton.button);
            lastInput_ = true;
            break;
        case SDL_CONTROLLERBUTTONUP:
            held_.erase(e.cbutton.button);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis < SDL_CONTROLLER_AXIS_MAX) {
                // The clamp matters at one end: -32768 / 32767 falls just below -1.
                float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
                axes_[e.caxis.axis] = v;
                if (std::fabs(v) > 0.5f) lastInput_ = true;
            }
            break;
        default:
            break;
    }
}

float Gamepad::axis(SDL_GameControllerAxis a) {
    if (a < 0 || a >= SDL_CONTROLLER_AXIS_MAX) return 0;
    float v = axes_[a];
    // Not rescaled: 0.19 reads as 0, 0.25 stays 0.25.
    return std::fabs(v) < kDeadZone ? 0.0f : v;
}

bool Gamepad::connected() {
    return injected_ || pad_ != nullptr;
}

bool Gamepad::rumble(float low, float high, uint32_t ms) {
    auto motor = [](float s) { return static_cast<Uint16>(std::clamp(s, 0.0f, 1.0f) * 0xFFFF); };
    if (pad_) {
        if (SDL_GameControllerRumble(pad_, motor(low), motor(high), ms) != 0) {
            log::info("gamepad can't rumble: {}", SDL_GetError());
            return false;
        }
    } else if (!injected_) {
        // An injected pad has no motors, but its rumbles are still counted.
        return false;
    }
    ++rumbles_;
    return true;
}

bool Gamepad::injectButton(const std::string& name) {
    SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
    if (b == SDL_CONTROLLER_BUTTON_INVALID) return false;
    injected_ = true;
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(b);
    handleEvent(e);
    // The release follows at once, so the button ends up in down_ but not in held_.
    e.type = SDL_CONTROLLERBUTTONUP;
    handleEvent(e);
    return true;
}

bool Gamepad::injectAxis(const std::string& name, float value) {
    SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(name.c_str());
    if (a == SDL_CONTROLLER_AXIS_INVALID || !std::isfinite(value) || value < -1 || value > 1) return false;
    injected_ = true;
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(a);
    // 0.5 gives 16383.5, rounded to 16384, which handleEvent() reads as just over 0.5 and so
    // counts as input.
    e.caxis.value = static_cast<Sint16>(std::lround(value * 32767.0f));
    handleEvent(e);
    return true;
}

void Gamepad::injectConnected(std::optional<Style> style) {
    injected_ = style.has_value();
    if (style) style_ = *style;
}

}  // namespace engine
