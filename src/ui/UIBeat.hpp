#pragma once
#include "ui/UIAnimationBehaviour.hpp"

// A pulse: a quick grow, a slower settle.
class UIBeat : public UIAnimationBehaviour {
public:
    float Duration = 0.5f;
    float Size = 0.1f;

    engine::Sequence PursueGoSequence() override;
    engine::Sequence PursueBackSequence() override;
    engine::Sequence PursueGoBackSequence() override;
};
