/*
 * Builds the tint to ToColor, the tint back to FromColor, or both in turn, with the three
 * overrides differing only in the flags they pass to build().
 */
#include "ui/UISetColor.hpp"

#include "platform/scene/SceneNode.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Graphic.hpp"

engine::Sequence UISetColor::build(bool go, bool back) {
    engine::Sequence s = engine::Tween::sequence(node());
    engine::Graphic* g = node()->getComponent<engine::Graphic>();
    if (!g) return s;
    // Each leg takes half of Duration: with 0.5, one way lasts 0.25 s and the round trip 0.5 s.
    if (go) s.append(engine::Tween::colorTo(*g, node(), ToColor, Duration * 0.5f));
    if (back) s.append(engine::Tween::colorTo(*g, node(), FromColor, Duration * 0.5f));
    // With both flags set, the way back starts after the way there has ended.
    return s;
}

engine::Sequence UISetColor::PursueGoSequence() {
    return build(true, false);
}
engine::Sequence UISetColor::PursueBackSequence() {
    return build(false, true);
}
engine::Sequence UISetColor::PursueGoBackSequence() {
    return build(true, true);
}

namespace {
const bool registered = registerUIAnimation<UISetColor>("UISetColor")
                            .field("Duration", &UISetColor::Duration)
                            .field("ToColor", &UISetColor::ToColor)
                            .field("FromColor", &UISetColor::FromColor)
                            .done();
}
