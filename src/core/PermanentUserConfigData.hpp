#pragma once
#include <array>
#include <cmath>
#include <cstdint>

#include "core/LangType.hpp"
#include "platform/time/Clock.hpp"

namespace Tumblepaw {

// Survives a game reset: the player's settings and play statistics. The volumes start at 0
// here; a new game sets them to 1.
struct PermanentUserConfigData {
    float music = 0.0f;
    float sound = 0.0f;
    LangType langType = LangType::ENGLISH;
    // Whether the player picked langType in the settings; until then the device decides.
    bool langChosen = false;
    double playTime = 0.0;
    double fastCount = 0.0;
    int32_t rewardCount = 0;
    engine::DateTime registDate{0, engine::DateTime::Kind::Unspecified};
    bool vibration = true;
    // Comfort options, off (text at its usual size) until the player picks them; level numbers
    // show from the start, since some levels differ only by a bow or a colour, and can be hidden.
    bool tapToMove = false;
    bool showLevels = true;
    bool reducedMotion = false;
    float textScale = 1.0f;  // one of TEXT_SCALES
    // The house hint is told once; saves from before it have not told it yet.
    bool buildingHintSeen = false;

    static constexpr std::array<float, 3> TEXT_SCALES{1.0f, 1.25f, 1.5f};
    static bool isTextScale(float s) {
        for (float t : TEXT_SCALES)
            if (s == t) return true;
        return false;
    }
    // A damaged store value reads as the closest size the settings offer.
    static float nearestTextScale(float s) {
        if (!std::isfinite(s)) return 1.0f;
        float best = TEXT_SCALES[0];
        for (float t : TEXT_SCALES)
            if (std::fabs(s - t) < std::fabs(s - best)) best = t;
        return best;
    }
};

}  // namespace Tumblepaw
