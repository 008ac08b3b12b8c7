/*
 * Builds fade sequences for the element's graphic, with all three variants coming from one helper.
 */
#include "ui/UIFadeAlpha.hpp"

#include "platform/scene/SceneNode.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/Graphic.hpp"

engine::Sequence UIFadeAlpha::build(bool go, bool back) {
    engine::Sequence s = engine::Tween::sequence(node());
    engine::Graphic* g = node()->getComponent<engine::Graphic>();
    // Without a graphic the sequence stays empty, and the base class then refuses to loop it.
    if (!g) return s;
    // Each leg takes half of Duration: with 1, going or returning alone lasts 0.5 seconds and the
    // full cycle 1.
    if (go) s.append(engine::Tween::fadeTo(*g, node(), ToAlpha, Duration * 0.5f));
    if (back) s.append(engine::Tween::fadeTo(*g, node(), FromAlpha, Duration * 0.5f));
    return s;
}

engine::Sequence UIFadeAlpha::PursueGoSequence() {
    return build(true, false);
}
engine::Sequence UIFadeAlpha::PursueBackSequence() {
    return build(false, true);
}
engine::Sequence UIFadeAlpha::PursueGoBackSequence() {
    return build(true, true);
}

namespace {
const bool registered = registerUIAnimation<UIFadeAlpha>("UIFadeAlpha")
                            .field("Duration", &UIFadeAlpha::Duration)
                            .field("ToAlpha", &UIFadeAlpha::ToAlpha)
                            .field("FromAlpha", &UIFadeAlpha::FromAlpha)
                            .done();
}
