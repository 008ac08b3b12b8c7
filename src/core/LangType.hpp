#pragma once
#include <cstdint>

namespace Tumblepaw {

// The player's language choice. Saves written before the choice existed hold ENGLISH with
// `langChosen` false, which means "the device's language".
enum class LangType : int32_t {
    ENGLISH = 0,
    JAPANESE = 1,
    KOREAN = 2,
    CHINESE_SIMPLIFIED = 3,
    CHINESE_TRADITIONAL = 4,
    FRENCH = 5,
    GERMAN = 6,
    SPANISH = 7,
    ITALIAN = 8,
    PORTUGUESE_BR = 9,
};
inline constexpr int32_t LANG_TYPE_COUNT = 10;

}  // namespace Tumblepaw
