#pragma once
#include <optional>

namespace Tumblepaw {

// Short haptic patterns. Haptic kinds play on Android builds and, on a desktop, on a connected
// gamepad's motors; a plain vibration plays everywhere. Nothing plays while the player has
// switched vibration off.
class VibrationWrapper {
public:
    static bool canVibration();
    // Whether haptic kinds can be felt here: an Android build, or a gamepad plugged in.
    static bool hasMotor();
    static void playHaptic(int type);
    static void vibrate();
    // 2: medium, 3: heavy, anything else: light.
    static void impact(int level);
    static void selection();
    static void success();
    static void warning();
    static void failure();

    // Pretends to be (or not to be) an Android build; nullopt asks the build again. For tests.
    static void overridePlatform(std::optional<bool> android) { androidOverride_ = android; }

private:
    static bool vibrationOn();
    static inline std::optional<bool> androidOverride_;
};

}  // namespace Tumblepaw
