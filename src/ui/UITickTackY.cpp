#include "ui/UITickTackY.hpp"

#include "platform/tween/Tween.hpp"

engine::TweenHandle UITickTackY::step(float a) {
    return engine::Tween::rotateTo(node(), engine::Vec3{0, a, 0}, Duration * 0.25f);
}

engine::Sequence UITickTackY::PursueGoSequence() {
    return engine::Tween::sequence(node()).append(step(Angle)).append(step(0));
}

engine::Sequence UITickTackY::PursueBackSequence() {
    return engine::Tween::sequence(node()).append(step(-Angle)).append(step(0));
}

engine::Sequence UITickTackY::PursueGoBackSequence() {
    return engine::Tween::sequence(node())
        .append(step(Angle))
        .append(step(0))
        .append(step(-Angle))
        .append(step(0));
}

namespace {
const bool registered = registerUIAnimation<UITickTackY>("UITickTackY")
                            .field("Duration", &UITickTackY::Duration)
                            .field("Angle", &UITickTackY::Angle)
                            .done();
}
