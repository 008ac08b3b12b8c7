#pragma once
#include "ui/UIAnimationBehaviour.hpp"

// Grows past its size, settles a little larger, and snaps back quickly.
class UISizeup : public UIAnimationBehaviour {
public:
    float Duration = 0.5f;
    float Size = 0.1f;

    engine::Sequence PursueGoSequence() override;
    engine::Sequence PursueBackSequence() override;
    engine::Sequence PursueGoBackSequence() override;

private:
    engine::Sequence& appendGo(engine::Sequence& s);
};
