/*
 * Converts pixels between two surfaces row by row, swapping red and blue, after checking that both
 * formats fit.
 */
#include "platform/render/PixelCopy.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {
bool bgraByteOrder(Uint32 format) {
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_XRGB8888;
}
}  // namespace

bool copyRgbaToBgra(const SDL_Surface* from, SDL_Surface* to, const SDL_Rect* part) {
    if (!from || !to || !from->format || !to->format) return false;
    if (from->format->format != SDL_PIXELFORMAT_RGBA32 || !bgraByteOrder(to->format->format)) return false;
    int x0 = 0, y0 = 0, x1 = std::min(from->w, to->w), y1 = std::min(from->h, to->h);
    if (part) {
        x0 = std::max(x0, part->x), y0 = std::max(y0, part->y);
        // A part wholly outside leaves an empty range: nothing is copied, yet the result is true.
        x1 = std::min(x1, part->x + part->w), y1 = std::min(y1, part->y + part->h);
    }
    // The fourth byte is mere padding in this format, so it is filled with 255 instead of the
    // source's alpha.
    const bool opaque = to->format->format == SDL_PIXELFORMAT_XRGB8888;
    for (int y = y0; y < y1; ++y) {
        const auto* s = static_cast<const Uint8*>(from->pixels) + static_cast<ptrdiff_t>(y) * from->pitch;
        auto* d = static_cast<Uint8*>(to->pixels) + static_cast<ptrdiff_t>(y) * to->pitch;
        for (int x = x0; x < x1; ++x) {
            // On a little-endian machine bytes 11 22 33 44 (hex) load as 0x44332211, become
            // 0x44112233 and are stored as 33 22 11 44.
            uint32_t p;
            std::memcpy(&p, s + 4 * x, 4);
            // Bytes R,G,B,A become B,G,R,A: the middle two stay, the outer two swap places.
            uint32_t q = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
            if (opaque) q |= 0xFF000000u;
            std::memcpy(d + 4 * x, &q, 4);
        }
    }
    return true;
}

}  // namespace engine
