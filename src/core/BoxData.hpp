#pragma once
#include <cstdint>

#include "core/BoxType.hpp"

namespace Tumblepaw {

// One board tile.
struct BoxData {
    int32_t boxMasterId = 0;
    int32_t x = 0;
    int32_t y = 0;
    BoxType boxType = BoxType::BLANK;
};

}  // namespace Tumblepaw
