#pragma once
#include <cstdint>

namespace Tumblepaw {

// What a tile holds now.
enum class BoxType : int32_t { BLANK = 0, CLOSED = 1, BUILDING = 2, BASKET = 3, ANIMAL = 4 };

}  // namespace Tumblepaw
