/*
 * Builds scale tweens in which the growing part comes from appendGo(), shared by the go and the
 * round trip, and the return to scale 1 has its own fixed time.
 */
#include "ui/UISizeup.hpp"

#include "platform/tween/Tween.hpp"

namespace {
constexpr float kBackSeconds = 0.2f;  // the snap back ignores Duration
}

// With Size 0.1 and Duration 0.5 it grows to 1.15, then settles at 1.1, 0.25 s each.
engine::Sequence& UISizeup::appendGo(engine::Sequence& s) {
    return s.append(engine::Tween::scaleTo(node(), 1 + 1.5f * Size, Duration * 0.5f))
        .append(engine::Tween::scaleTo(node(), 1 + Size, Duration * 0.5f));
}

engine::Sequence UISizeup::PursueGoSequence() {
    engine::Sequence s = engine::Tween::sequence(node());
    appendGo(s);
    return s;
}

engine::Sequence UISizeup::PursueBackSequence() {
    return engine::Tween::sequence(node()).append(engine::Tween::scaleTo(node(), 1.0f, kBackSeconds));
}

engine::Sequence UISizeup::PursueGoBackSequence() {
    engine::Sequence s = engine::Tween::sequence(node());
    // The round trip thus lasts Duration plus 0.2 s.
    appendGo(s).append(engine::Tween::scaleTo(node(), 1.0f, kBackSeconds));
    return s;
}

namespace {
const bool registered = registerUIAnimation<UISizeup>("UISizeup")
                            .field("Duration", &UISizeup::Duration)
                            .field("Size", &UISizeup::Size)
                            .done();
}
