#pragma once
#include "core/BuildingData.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace Tumblepaw::BoxItemModule {

// A building's experience gauge, its numbers, its ready cue and the hint, told once per save,
// that a dog dragged onto a house makes it grow while the player is away.
class BuildingCanvasRenderer : public engine::Component {
public:
    // Seconds the hint stays when the player does nothing about it.
    static constexpr float HINT_TIME = 8.0f;
    // Seconds between two looks for a dog beside the house, a dog linked to it, or a screen over
    // the board.
    static constexpr float HINT_CHECK = 0.25f;

    engine::Ref<engine::Image> fill;
    engine::Ref<engine::Text> levelupLabel;  // on its pill, which shows and hides with it
    engine::Ref<engine::Text> expLabel;
    engine::Ref<engine::Text> hint;  // under its bubble, which shows and hides with it

    // Reads the Building of the parent object. The gauge (the fill's parent) is hidden while
    // it would be empty.
    void render();
    // Tells the hint the first time a dog stands beside this house, once the player has merged
    // and while nothing covers the board, and takes it away again. While something covers the
    // board the balloon hides and its time stands still.
    void update() override;
    // A tap on the house or a dog put to play with it: the player has got it.
    void dismissHint();
    bool hintShown() const { return hintLeft_ > 0; }

private:
    engine::SceneNode* hintNode() const;
    engine::SceneNode* readyNode() const;
    // Nothing covers the board: no screen over it and the tools fan folded.
    static bool boardShown();
    float hintLeft_ = 0;
    bool hintCovered_ = false;
    bool linked_ = false;
    float checkIn_ = 0;
};

}  // namespace Tumblepaw::BoxItemModule
