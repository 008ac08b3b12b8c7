#pragma once
#include <cstdint>

namespace Tumblepaw {

// The kind of a tile's master row.
enum class MapType : int32_t { NORMAL = 0, BUILDING = 1 };

}  // namespace Tumblepaw
