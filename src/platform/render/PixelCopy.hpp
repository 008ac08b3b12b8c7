#pragma once
#include <SDL.h>

namespace engine {

// Copies an RGBA32 picture into a window's surface of BGRA byte order (the usual X11 and
// Windows formats), clipped to the smaller of the two. SDL's general blitter converts these
// a pixel at a time; this is a straight channel swap the compiler turns into vector code.
// False, and nothing written, for any other pair of formats: the caller blits instead.
// `part`, when given, limits the copy to those pixels (the same place in both).
bool copyRgbaToBgra(const SDL_Surface* from, SDL_Surface* to, const SDL_Rect* part = nullptr);

}  // namespace engine
