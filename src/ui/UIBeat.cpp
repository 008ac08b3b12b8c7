/*
 * Builds the scale sequences of a pulse, which the base class plays; rest is taken to be scale 1.
 */
#include "ui/UIBeat.hpp"

#include "platform/tween/Tween.hpp"

engine::Sequence UIBeat::PursueGoSequence() {
    return engine::Tween::sequence(node()).append(engine::Tween::scaleTo(node(), 1 + Size, Duration * 0.25f));
}

engine::Sequence UIBeat::PursueBackSequence() {
    return engine::Tween::sequence(node()).append(engine::Tween::scaleTo(node(), 1.0f, Duration * 0.75f));
}

// With the defaults, Duration 0.5 and Size 0.1, it grows to 1.1 in 0.125 seconds and settles in
// 0.375.
engine::Sequence UIBeat::PursueGoBackSequence() {
    return engine::Tween::sequence(node())
        .append(engine::Tween::scaleTo(node(), 1 + Size, Duration * 0.25f))
        .append(engine::Tween::scaleTo(node(), 1.0f, Duration * 0.75f));
}

namespace {
const bool registered = registerUIAnimation<UIBeat>("UIBeat")
                            .field("Duration", &UIBeat::Duration)
                            .field("Size", &UIBeat::Size)
                            .done();
}
