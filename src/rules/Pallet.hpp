#pragma once
#include <string_view>

#include "platform/math/Vec.hpp"

namespace Tumblepaw {

// Colours written as HTML colour text.
class Pallet {
public:
    // "#RRGGBB", "#RRGGBBAA" or a colour name such as "red" (any case); anything else is opaque
    // white.
    static engine::Color toColor(std::string_view c);
};

}  // namespace Tumblepaw
