#include "platform/sdk/Haptics.hpp"

#include "platform/log/Log.hpp"

namespace engine {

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
    if (history_.size() >= HISTORY_LIMIT) history_.erase(history_.begin());
    history_.push_back(kind);
}

void Haptics::play(int kind) {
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
