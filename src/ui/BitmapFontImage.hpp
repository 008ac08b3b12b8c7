#pragma once
#include <string>
#include <string_view>

#include "platform/math/Vec.hpp"
#include "platform/scene/Component.hpp"

namespace Tumblepaw::UIModule {

// A number drawn from the digit sprites, one child image per digit.
class BitmapFontImage : public engine::Component {
public:
    engine::Vec2 size{30, 44};   // every digit's rect
    engine::Vec2 margin{28, 0};  // offset from one digit to the next

    // Replaces the drawn number. Anything but decimal digits is refused and changes nothing.
    bool render(std::string_view n);

    // "Sprites/Numbers/3_w30px" for 3; empty for anything but 0 to 9.
    static std::string spritePath(int digit);
};

}  // namespace Tumblepaw::UIModule
