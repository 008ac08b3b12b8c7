#pragma once
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/Object.hpp"

namespace Tumblepaw::BoxItemModule {

class BuildingCanvasRenderer;

// Draws a building's picture for its level, and owns its gauge.
class BuildingRenderer : public engine::Component {
public:
    static constexpr const char* SPRITE_PATH = "Sprites/Food/";
    static constexpr const char* CANVAS_TEMPLATE = "Templates/ForBuilding/CanvasWrapper";
    // Shown while no row exists for the building's level.
    static constexpr const char* DEFAULT_SPRITE = "Sprites/Food/building_01";

    engine::Ref<engine::SpriteRenderer> renderer;
    engine::Ref<BuildingCanvasRenderer> canvasRenderer;

    // Creates the "RENDER" child and the gauge, and draws the gauge once.
    void init();
    // The picture of the building's current level; unchanged when the level has no row.
    void render();
    // A short shake of the scale, ending at 1.
    void fxLevelup();
    // While a dog is dragged (or picked up to be sent by a tap), the tiles where it would play
    // with this building are lit. After the dogs' input, so the marks come and go in the frame
    // of the press and the drop.
    int executionOrder() const override { return 1; }
    void update() override;

private:
    void lightTiles(bool on);
    bool lit_ = false;
};

}  // namespace Tumblepaw::BoxItemModule
