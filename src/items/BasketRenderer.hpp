#pragma once
#include <string>

#include "core/BasketType.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/Object.hpp"

namespace Tumblepaw::BoxItemModule {

// Draws a basket's picture for its kind.
class BasketRenderer : public engine::Component {
public:
    engine::Ref<engine::SpriteRenderer> renderer;

    // Creates the "RENDER" child with the picture of the basket's kind.
    void init();

    // The resource path of a kind's picture.
    static std::string getSpritePath(BasketType basketType);
};

}  // namespace Tumblepaw::BoxItemModule
