#pragma once
#include "core/DropType.hpp"

namespace Tumblepaw {

// Whether each booster is running now and how strong it is, read from the saved window starts.
// Nothing ticks: a window keeps running while the app is closed.
class ToolLogic {
public:
    // Seconds of wall-clock time every window lasts.
    static constexpr float BASE_TIME = 180.0f;

    static bool canHoldButton();
    static bool canQuickMerge();
    static bool canNoAds();
    static bool isDoubleMode();
    // Share of the double-income window still to run: 1 when just started, 0 when over.
    static float getDoubleModeRest();

    // The counted tools also clear a counter whose window has run out.
    // Levels added to dropped animals, 0 to the player's level.
    static int getSpawnLevel();
    // Drop speed step, 1 to 10.
    static int getSpawnSpeed();
    // Gift weight factor, 1 to 10.
    static int getGiftRate();
    // Seconds left in the tool's free window; 0 when none runs (a bought level has no end).
    static double getWindowRest(DropType type);
};

}  // namespace Tumblepaw
