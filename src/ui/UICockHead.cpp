/*
 * Builds the rotation sequences of a head tilt lasting 0.4 seconds, swinging ten degrees to each
 * side.
 */
#include "ui/UICockHead.hpp"

#include "platform/tween/Tween.hpp"

engine::Sequence UICockHead::PursueGoSequence() {
    return engine::Tween::sequence(node())
        .append(engine::Tween::rotateTo(node(), engine::Vec3{0, 0, 10}, 0.1f))
        .append(engine::Tween::rotateTo(node(), engine::Vec3{0, 0, -10}, 0.2f))
        .append(engine::Tween::rotateTo(node(), engine::Vec3{0, 0, 0}, 0.1f));
}

engine::Sequence UICockHead::PursueBackSequence() {
    return engine::Tween::sequence(node()).append(
        engine::Tween::rotateTo(node(), engine::Vec3{0, 0, 0}, 0.3f));
}

// The go sequence already finishes upright, so it is a full cycle and needs no back part added.
engine::Sequence UICockHead::PursueGoBackSequence() {
    return PursueGoSequence();
}

namespace {
const bool registered = registerUIAnimation<UICockHead>("UICockHead").done();
}
