#pragma once
#include <string_view>
#include <vector>

namespace engine {

// The desktop's haptics: there is no motor, so each pattern is logged ("HAPTIC medium impact")
// and kept in a short history.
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

private:
    static void record(int kind);
    static inline std::vector<int> history_;
};

}  // namespace engine
