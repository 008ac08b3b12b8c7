#pragma once
#include "ui/UIAnimationBehaviour.hpp"

// Rocks about the x axis: +Angle, rest, -Angle, rest.
class UITickTackX : public UIAnimationBehaviour {
public:
    float Duration = 2.0f;
    float Angle = 30.0f;

    engine::Sequence PursueGoSequence() override;
    engine::Sequence PursueBackSequence() override;
    engine::Sequence PursueGoBackSequence() override;

private:
    engine::TweenHandle step(float a);
};
