/*
 * Parses hex colour text into float channels, with opaque white as the result for null, a wrong
 * length or a bad digit.
 */
#include "platform/math/Vec.hpp"

#include <cstring>

namespace engine {

static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Color Color::fromHex(const char* hex) {
    if (!hex || hex[0] != '#') return white();
    size_t n = std::strlen(hex + 1);
    if (n != 6 && n != 8) return white();
    // Alpha starts at 1, so six digits leave the colour opaque.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < n / 2; ++i) {
        int hi = hexDigit(hex[1 + 2 * i]), lo = hexDigit(hex[2 + 2 * i]);
        if (hi < 0 || lo < 0) return white();
        c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {c[0], c[1], c[2], c[3]};
}

}  // namespace engine
