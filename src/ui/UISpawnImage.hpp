#pragma once
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/ui/Image.hpp"

namespace Tumblepaw {

// Fills a bar with the drop timer's progress toward the next drop.
class UISpawnImage : public engine::Component {
public:
    engine::Ref<engine::Image> content;

    void onEnable() override { render(); }
    void update() override { render(); }
    void render();
};

}  // namespace Tumblepaw
