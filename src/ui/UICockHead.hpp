#pragma once
#include "ui/UIAnimationBehaviour.hpp"

// A quick head tilt: right, left, upright.
class UICockHead : public UIAnimationBehaviour {
public:
    engine::Sequence PursueGoSequence() override;
    engine::Sequence PursueBackSequence() override;
    engine::Sequence PursueGoBackSequence() override;
};
