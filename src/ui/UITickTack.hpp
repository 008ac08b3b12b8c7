#pragma once
#include "platform/math/Vec.hpp"
#include "ui/UIAnimationBehaviour.hpp"

// Rocks about one axis: +Angle, rest, -Angle, rest. UITickTackX and UITickTackY pick the axis.
class UITickTack : public UIAnimationBehaviour {
public:
    float Duration = 2.0f;
    float Angle = 30.0f;

    engine::Sequence PursueGoSequence() override;
    engine::Sequence PursueBackSequence() override;
    engine::Sequence PursueGoBackSequence() override;

protected:
    virtual engine::Vec3 axis() const = 0;

private:
    engine::TweenHandle step(float a);
};
