#pragma once

namespace Tumblepaw {

// The player's comfort options from the saved settings: tap to move, level numbers on the
// dogs, reduced motion and the text size. Each reads as off (text at its usual size) when
// there is no settings record.
class ComfortLogic {
public:
    static bool isTapToMove();
    static bool isShowLevels();
    static bool isReducedMotion();
    static float getTextScale();
    // Hands reduced motion and the text size to the engine's tweens and texts.
    static void apply();
};

}  // namespace Tumblepaw
