#pragma once
#include "ui/UIAnimationBehaviour.hpp"

// Tints the element's image or text between FromColor (rest) and ToColor; without a graphic
// every sequence is empty.
class UISetColor : public UIAnimationBehaviour {
public:
    float Duration = 0.5f;
    engine::Color ToColor = engine::Color::black();
    engine::Color FromColor = engine::Color::white();

    engine::Sequence PursueGoSequence() override;
    engine::Sequence PursueBackSequence() override;
    engine::Sequence PursueGoBackSequence() override;

private:
    engine::Sequence build(bool go, bool back);
};
