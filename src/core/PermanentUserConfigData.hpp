#pragma once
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
};

}  // namespace Tumblepaw
