#pragma once
#include <cstdint>

namespace Tumblepaw {

// The stored language choice (always written as ENGLISH; text follows the device).
enum class LangType : int32_t { ENGLISH = 0, JAPANESE = 1 };

}  // namespace Tumblepaw
