#pragma once
#include <cstdint>

namespace engine {

// Easing curves: progress in [0, 1] to eased progress, exact 0 and 1 at the ends.
enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InCirc,
    OutCirc,
    InOutCirc,
    InExpo,
    OutExpo,
    InOutExpo,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
};

// Progress outside [0, 1] is clamped first.
float easeValue(Ease ease, float t);

}  // namespace engine
