#pragma once
#include "ui/UIAnimationBehaviour.hpp"

// Fades the element's image or text between FromAlpha (rest) and ToAlpha; without a graphic
// every sequence is empty.
class UIFadeAlpha : public UIAnimationBehaviour {
public:
    float Duration = 0.5f;
    float ToAlpha = 0.0f;
    float FromAlpha = 1.0f;

    engine::Sequence PursueGoSequence() override;
    engine::Sequence PursueBackSequence() override;
    engine::Sequence PursueGoBackSequence() override;

private:
    engine::Sequence build(bool go, bool back);
};
