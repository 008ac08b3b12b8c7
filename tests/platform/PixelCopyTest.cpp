/*
 * Compares engine::copyRgbaToBgra with SDL's blitter on the same random picture, for two window
 * formats and for windows that differ in size from the picture. A second test checks the refusals:
 * another target format, another source format or a null source gives false.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>

#include "platform/render/PixelCopy.hpp"

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

SurfacePtr make(int w, int h, Uint32 format) {
    return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format), &SDL_FreeSurface);
}

// Steps rows by pitch, as SDL may pad them. Only valid for 32-bit surfaces and for x, y inside
// them.
Uint32 pixelAt(const SDL_Surface* s, int x, int y) {
    return *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + 4 * x);
}

// The window copy must show what SDL's own blit shows, pixel for pixel, clipped the same way.
TEST(PixelCopyTest, MatchesSdlsBlitForTheWindowFormats) {
    struct Case {
        Uint32 format;
        int fromW, fromH, toW, toH;
    } cases[] = {
        {SDL_PIXELFORMAT_ARGB8888, 37, 5, 37, 5},
        {SDL_PIXELFORMAT_XRGB8888, 37, 5, 37, 5},
        {SDL_PIXELFORMAT_XRGB8888, 40, 6, 33, 9},  // the window was resized before the picture followed
    };
    // The fixed seed repeats the same pictures, so a mismatch can be reproduced.
    std::mt19937 rng(7);
    for (const Case& c : cases) {
        SurfacePtr from = make(c.fromW, c.fromH, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < c.fromH; ++y)
            for (int x = 0; x < c.fromW; ++x)
                *reinterpret_cast<Uint32*>(static_cast<Uint8*>(from->pixels) + y * from->pitch + 4 * x) =
                    rng() | 0xFF000000u;  // frames are opaque
        SurfacePtr ours = make(c.toW, c.toH, c.format), sdls = make(c.toW, c.toH, c.format);
        // Both targets start at zero so pixels outside the copy still compare equal. In the 40 x 6
        // to 33 x 9 case, columns 33 to 39 are cut off and rows 6 to 8 keep this fill.
        SDL_FillRect(ours.get(), nullptr, 0);
        SDL_FillRect(sdls.get(), nullptr, 0);
        SDL_SetSurfaceBlendMode(from.get(), SDL_BLENDMODE_NONE);
        ASSERT_EQ(SDL_BlitSurface(from.get(), nullptr, sdls.get(), nullptr), 0);
        ASSERT_TRUE(engine::copyRgbaToBgra(from.get(), ours.get()));
        // XRGB8888 has no meaning in its top byte, so only the colour bits are compared there.
        const Uint32 mask = c.format == SDL_PIXELFORMAT_XRGB8888 ? 0x00FFFFFFu : 0xFFFFFFFFu;
        for (int y = 0; y < c.toH; ++y)
            for (int x = 0; x < c.toW; ++x)
                ASSERT_EQ(pixelAt(ours.get(), x, y) & mask, pixelAt(sdls.get(), x, y) & mask)
                    << SDL_GetPixelFormatName(c.format) << " at " << x << "," << y;
    }
}

TEST(PixelCopyTest, OtherFormatsAreLeftToTheBlitter) {
    SurfacePtr rgba = make(4, 4, SDL_PIXELFORMAT_RGBA32), rgb565 = make(4, 4, SDL_PIXELFORMAT_RGB565),
               bgra = make(4, 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(rgb565.get(), nullptr, 0x1234);
    EXPECT_FALSE(engine::copyRgbaToBgra(rgba.get(), rgb565.get()));
    EXPECT_EQ(*static_cast<Uint16*>(rgb565->pixels), 0x1234);  // untouched
    EXPECT_FALSE(engine::copyRgbaToBgra(bgra.get(), rgba.get()));
    EXPECT_FALSE(engine::copyRgbaToBgra(nullptr, bgra.get()));
}

}  // namespace
