#pragma once
#include "platform/scene/Object.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"

namespace Tumblepaw::BoxItemModule {

// A building's experience gauge and its level-up label.
class BuildingCanvasRenderer : public engine::Component {
public:
    engine::Ref<engine::Image> fill;
    engine::Ref<engine::Text> levelupLabel;

    // Reads the Building of the parent object. The gauge (the fill's parent) is hidden while
    // it would be empty.
    void render();
};

}  // namespace Tumblepaw::BoxItemModule
