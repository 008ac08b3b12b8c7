#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// The desktop's haptics: each pattern is logged ("HAPTIC medium impact") and kept in a short
// history; the only motor a desktop has is a gamepad's, so the first gamepad the program has
// opened rumbles too (nothing more happens without one).
class Haptics {
public:
    // The kinds by their number.
    enum Kind : int {
        SELECTION = 0,
        SUCCESS = 1,
        WARNING = 2,
        FAILURE = 3,
        LIGHT_IMPACT = 4,
        MEDIUM_IMPACT = 5,
        HEAVY_IMPACT = 6,
    };
    // What played: a haptic kind, or VIBRATE for a plain vibration.
    static constexpr int VIBRATE = -1;
    static constexpr size_t HISTORY_LIMIT = 64;

    // An unknown kind is logged as a warning and plays nothing.
    static void play(int kind);
    static void vibrate();

    // "selection" ... "heavy impact", "vibration" for VIBRATE; empty for an unknown number.
    static std::string_view name(int kind);

    static const std::vector<int>& history() { return history_; }
    static void clearHistory() { history_.clear(); }
    // Patterns a gamepad took since the start.
    static int rumbles() { return rumbles_; }

private:
    static void record(int kind);
    static inline std::vector<int> history_;
    static inline int rumbles_ = 0;
};

}  // namespace engine
