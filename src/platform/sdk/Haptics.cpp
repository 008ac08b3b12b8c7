/*
 * Turns a kind number into a log line, a history entry and a gamepad rumble, all in record(),
 * where both play() and vibrate() end up.
 */
#include "platform/sdk/Haptics.hpp"

#include "platform/input/Gamepad.hpp"
#include "platform/log/Log.hpp"

namespace engine {

namespace {

// Strength (0..1) and length of each pattern on a gamepad's motors.
struct Rumble {
    float low, high;
    uint32_t ms;
};

// A new kind needs a case here and in name(); without them it rumbles like the plain vibration and
// is logged with an empty name.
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
    // Dropping the oldest entry before adding keeps the cap: at 64 entries one goes, and the new
    // one makes 64 again.
    if (history_.size() >= HISTORY_LIMIT) history_.erase(history_.begin());
    history_.push_back(kind);
    const Rumble r = rumbleFor(kind);
    // The history grows even when rumble() returns false; only this count doesn't.
    if (Gamepad::rumble(r.low, r.high, r.ms)) ++rumbles_;
}

void Haptics::play(int kind) {
    // The bounds rely on these being the lowest and highest kinds, so one numbered 7 would be
    // turned away until the upper bound moves.
    if (kind < SELECTION || kind > HEAVY_IMPACT) {
        log::warning("haptics: unknown kind {}", kind);
        return;
    }
    record(kind);
}

void Haptics::vibrate() {
    // Goes past play(), whose range check refuses VIBRATE (-1 is below SELECTION, 0).
    record(VIBRATE);
}

}  // namespace engine
