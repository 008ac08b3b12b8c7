/*
 * play() and vibrate() both lead to record(), which logs the pattern, adds it to the history and
 * then tries to rumble the first opened gamepad. The log and history therefore don't depend on any
 * hardware being present.
 */
#include "platform/sdk/Haptics.hpp"

#include <SDL.h>

#include "platform/log/Log.hpp"

namespace engine {

namespace {

// Strength (0..1) and length of each pattern on a gamepad's motors.
struct Rumble {
    // Shares of full power for the low-frequency and high-frequency motors, in the order SDL takes
    // them.
    float low, high;
    uint32_t ms;
};

// VIBRATE has no case of its own and takes the default; play() has already refused other unknown
// numbers.
Rumble rumbleFor(int kind) {
    switch (kind) {
        case Haptics::SELECTION:
            return {0, 0.3f, 20};
        case Haptics::SUCCESS:
            return {0.3f, 0.6f, 80};
        case Haptics::WARNING:
            return {0.5f, 0.5f, 120};
        case Haptics::FAILURE:
            return {0.8f, 0.4f, 200};
        case Haptics::LIGHT_IMPACT:
            return {0.2f, 0.2f, 30};
        case Haptics::MEDIUM_IMPACT:
            return {0.5f, 0.5f, 40};
        case Haptics::HEAVY_IMPACT:
            return {1, 1, 60};
        default:  // a plain vibration
            return {1, 1, 400};
    }
}

// The first gamepad something has opened, or null; the haptics never open one themselves.
SDL_GameController* firstOpenController() {
    // Without the controller subsystem there is nothing to search.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return nullptr;
    const int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i) {
        if (!SDL_IsGameController(i)) continue;
        // SDL finds a controller by instance ID only if it is already open, so connected but
        // unopened pads are skipped.
        if (SDL_GameController* c = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i)))
            return c;
    }
    return nullptr;
}

// Maps 0..1 onto SDL's 16-bit range, dropping the fraction: 0.5 gives 32767 and 1 gives 65535. A
// strength outside 0..1 would not fit the type.
uint16_t motor(float strength) {
    return static_cast<uint16_t>(strength * 0xFFFF);
}

}  // namespace

std::string_view Haptics::name(int kind) {
    switch (kind) {
        case VIBRATE:
            return "vibration";
        case SELECTION:
            return "selection";
        case SUCCESS:
            return "success";
        case WARNING:
            return "warning";
        case FAILURE:
            return "failure";
        case LIGHT_IMPACT:
            return "light impact";
        case MEDIUM_IMPACT:
            return "medium impact";
        case HEAVY_IMPACT:
            return "heavy impact";
        default:
            return {};
    }
}

void Haptics::record(int kind) {
    log::info("HAPTIC {}", name(kind));
    // At the limit the oldest entry makes room, so the history keeps the latest 64.
    if (history_.size() >= HISTORY_LIMIT) history_.erase(history_.begin());
    history_.push_back(kind);
    if (SDL_GameController* pad = firstOpenController()) {
        const Rumble r = rumbleFor(kind);
        // Only a rumble SDL accepts is counted; a refusal is logged and the pattern still stays in
        // the history.
        if (SDL_GameControllerRumble(pad, motor(r.low), motor(r.high), r.ms) == 0)
            ++rumbles_;
        else
            log::info("haptics: the gamepad can't rumble ({})", SDL_GetError());
    }
}

void Haptics::play(int kind) {
    // VIBRATE (-1) lies below this range, so a plain vibration can only be asked for through
    // vibrate().
    if (kind < SELECTION || kind > HEAVY_IMPACT) {
        log::warning("haptics: unknown kind {}", kind);
        return;
    }
    record(kind);
}

void Haptics::vibrate() {
    record(VIBRATE);
}

}  // namespace engine
