#pragma once
#include "platform/math/Vec.hpp"

namespace engine {

// Anything with a colour and alpha that tweens can fade or tint: sprites, images, texts.
class Colored {
public:
    virtual ~Colored() = default;
    virtual Color getColor() const = 0;
    virtual void setColor(const Color& c) = 0;
};

}  // namespace engine
