#pragma once
#include "core/BuildingData.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace Tumblepaw::BoxItemModule {

// A building's experience gauge, its numbers, its level-up label and the hint that dogs next to
// it make it grow.
class BuildingCanvasRenderer : public engine::Component {
public:
    // The hint stays until the first level has this share of its experience.
    static constexpr double HINT_UNTIL = 0.1;

    engine::Ref<engine::Image> fill;
    engine::Ref<engine::Text> levelupLabel;
    engine::Ref<engine::Text> expLabel;
    engine::Ref<engine::Text> hint;

    // Reads the Building of the parent object. The gauge (the fill's parent) is hidden while
    // it would be empty.
    void render();

    static bool showsHint(const BuildingData& data, double requireExp, bool neighbour);
};

}  // namespace Tumblepaw::BoxItemModule
