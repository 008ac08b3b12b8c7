#pragma once
#include <cstdint>

namespace engine {

// Restart jumps back to the start value after each loop; Yoyo plays every other loop backwards.
enum class LoopType : uint8_t { Restart, Yoyo };

}  // namespace engine
