/*
 * Chains quarter-length turns made by step() into half a swing or a full one, about the axis a
 * subclass supplies.
 */
#include "ui/UITickTack.hpp"

#include "platform/tween/Tween.hpp"

engine::TweenHandle UITickTack::step(float a) {
    // With Duration 2, a turn takes 0.5 s.
    return engine::Tween::rotateTo(node(), axis() * a, Duration * 0.25f);
}

engine::Sequence UITickTack::PursueGoSequence() {
    return engine::Tween::sequence(node()).append(step(Angle)).append(step(0));
}

engine::Sequence UITickTack::PursueBackSequence() {
    return engine::Tween::sequence(node()).append(step(-Angle)).append(step(0));
}

engine::Sequence UITickTack::PursueGoBackSequence() {
    return engine::Tween::sequence(node())
        .append(step(Angle))
        .append(step(0))
        .append(step(-Angle))
        .append(step(0));
}
