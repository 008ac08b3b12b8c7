#include "ui/UITickTackX.hpp"

#include "platform/tween/Tween.hpp"

engine::TweenHandle UITickTackX::step(float a) {
    return engine::Tween::rotateTo(node(), engine::Vec3{a, 0, 0}, Duration * 0.25f);
}

engine::Sequence UITickTackX::PursueGoSequence() {
    return engine::Tween::sequence(node()).append(step(Angle)).append(step(0));
}

engine::Sequence UITickTackX::PursueBackSequence() {
    return engine::Tween::sequence(node()).append(step(-Angle)).append(step(0));
}

engine::Sequence UITickTackX::PursueGoBackSequence() {
    return engine::Tween::sequence(node())
        .append(step(Angle))
        .append(step(0))
        .append(step(-Angle))
        .append(step(0));
}

namespace {
const bool registered = registerUIAnimation<UITickTackX>("UITickTackX")
                            .field("Duration", &UITickTackX::Duration)
                            .field("Angle", &UITickTackX::Angle)
                            .done();
}
