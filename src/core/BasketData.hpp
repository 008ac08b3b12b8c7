#pragma once
#include <cstdint>

#include "core/BasketType.hpp"
#include "core/BoxItemAbst.hpp"

namespace Tumblepaw {

// A basket on a tile.
struct BasketData : BoxItemAbst {
    BasketType basketType = BasketType::ANIMAL;
    // The level of the animal inside a SHOPBAG; 0 for every other kind.
    int32_t level = 0;
};

}  // namespace Tumblepaw
