#pragma once
#include <cstdint>

namespace Tumblepaw {

// Base of everything that stands on a tile. Only the concrete kinds (AnimalData, BasketData,
// BuildingData) are ever created: the kind is what the board and the save file tell apart.
struct BoxItemAbst {
    int32_t boxMasterId = 0;

    virtual ~BoxItemAbst() = 0;
};

inline BoxItemAbst::~BoxItemAbst() = default;

}  // namespace Tumblepaw
