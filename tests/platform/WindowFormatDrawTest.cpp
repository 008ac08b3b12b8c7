/*
 * Renders one small scene with a software renderer into a surface of the given pixel format and
 * reads it back as RGB triples. The test does this in RGBA32 for the reference, then in two window
 * formats, and wants exactly equal pixels. The texture format is static state in TextureCache, so
 * drawOn sets it before the upload and puts RGBA32 back before it returns.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/render/DrawContext.hpp"
#include "platform/render/TextureCache.hpp"

// Drawn straight into a window's own pixels (bytes B, G, R, X), a frame must show the colours it
// shows when drawn off-screen in RGBA and copied over.

using namespace engine;

namespace {
constexpr int kW = 64, kH = 48;

std::vector<std::array<Uint8, 3>> drawOn(Uint32 format) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    const bool window = format != SDL_PIXELFORMAT_RGBA32;
    TextureCache::setSoftwareFormat(window ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32);
    // A texture with a red, a translucent green and a blue column.
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 3, 1, 32, SDL_PIXELFORMAT_RGBA32);
    const Uint32 texels[3] = {SDL_MapRGBA(src->format, 230, 20, 10, 255),
                              SDL_MapRGBA(src->format, 0, 200, 40, 128),
                              SDL_MapRGBA(src->format, 10, 30, 240, 255)};
    for (int x = 0; x < 3; ++x) static_cast<Uint32*>(src->pixels)[x] = texels[x];
    SDL_Texture* tex = TextureCache::upload(sdl, src);
    SDL_FreeSurface(src);
    {
        DrawContext ctx(sdl, nullptr, kH, 1, target);
        ctx.clearRect({0, 0, kW, kH}, {0.1f, 0.4f, 0.8f, 1});
        ctx.drawQuad(nullptr, {}, {4, 4, 20, 20}, {1, 0.5f, 0, 0.75f});
        // Tint and texture alpha both blend here, over the background and part of the first quad,
        // so a mix-up of channels while blending would show.
        ctx.drawQuad(tex, {}, {10, 10, 48, 30}, {1, 0.9f, 0.8f, 0.9f});
    }
    std::vector<std::array<Uint8, 3>> out;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // The pitch is in bytes and a pixel takes four: at 256 bytes a row, row 1 starts at
            // index 64.
            Uint32 px = static_cast<const Uint32*>(target->pixels)[y * target->pitch / 4 + x];
            std::array<Uint8, 3> c{};
            SDL_GetRGB(px, target->format, &c[0], &c[1], &c[2]);
            out.push_back(c);
        }
    // SDL_DestroyRenderer frees the renderer's textures too, so the texture goes first; the
    // surface goes last because the renderer draws into it.
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
    TextureCache::setSoftwareFormat(SDL_PIXELFORMAT_RGBA32);
    return out;
}
}  // namespace

TEST(WindowFormatDrawTest, AWindowsOwnByteOrderShowsTheSameColours) {
    auto offScreen = drawOn(SDL_PIXELFORMAT_RGBA32);
    for (Uint32 window : {SDL_PIXELFORMAT_XRGB8888, SDL_PIXELFORMAT_ARGB8888})
        EXPECT_TRUE(drawOn(window) == offScreen) << SDL_GetPixelFormatName(window);
}
