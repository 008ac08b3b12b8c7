#pragma once
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/Object.hpp"

namespace Tumblepaw::BoxModule {

class BoxFillerRenderer;
class BoxOptionRenderer;

// A tile's ground: plain for an open tile; for a closed one blinking while a point can open it,
// invisible otherwise.
class BoxRenderer : public engine::Component {
public:
    static constexpr const char* OPEN_SPRITE = "Sprites/stage";
    static constexpr const char* CLOSED_SPRITE = "Sprites/terrain2_new";
    static constexpr const char* NEAR_HOUSE_SPRITE = "Sprites/stage_near_house";
    static constexpr const char* FILLER_TEMPLATE = "Templates/FILLER_WRAPPER";
    static constexpr const char* OPTION_TEMPLATE = "Templates/OPTION_WRAPPER";

    engine::Ref<engine::SpriteRenderer> groundRenderer;
    engine::Ref<engine::SpriteRenderer> settableRenderer;
    engine::Ref<BoxFillerRenderer> fillerRenderer;
    engine::Ref<BoxOptionRenderer> optionRenderer;

    // Builds "GROUND", "SETTABLE", "COVER" and the filler and sea children.
    void init();
    // Shows the tile for its current type.
    void render();
    // Marks the tile as one where a dog plays with a house, while a dog is dragged.
    void light(bool on);
    bool lit() const;

private:
    void renderClosed();
};

}  // namespace Tumblepaw::BoxModule
