#pragma once
#include "platform/scene/Component.hpp"

namespace Tumblepaw::BoxModule {

// The edge pieces that join a tile to its open neighbours: child i faces neighbour offset i.
class BoxFillerRenderer : public engine::Component {
public:
    static constexpr const char* SPRITE = "Sprites/filler_island";

    int sortingOrder = 0;

    void render();
    void hide();
};

}  // namespace Tumblepaw::BoxModule
