#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/render/DrawContext.hpp"
#include "platform/render/TextureCache.hpp"

using namespace engine;

namespace {
constexpr int kW = 200, kH = 160;

// A software renderer on an RGBA32 surface, as the headless game draws.
struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ~Target() {
        for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    // A texture whose texel (x, y) is f(x, y) as RGBA bytes.
    template <class F>
    SDL_Texture* texture(int w, int h, F f) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::array<Uint8, 4> px = f(x, y);
                std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4, px.data(), 4);
            }
        SDL_Texture* t = TextureCache::upload(sdl, s);
        SDL_FreeSurface(s);
        textures.push_back(t);
        return t;
    }
    std::array<Uint8, 4> pixel(int x, int y) const {
        std::array<Uint8, 4> px;
        std::memcpy(px.data(), static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4, 4);
        return px;
    }
    std::vector<Uint8> pixels() const {
        const auto* p = static_cast<const Uint8*>(surface->pixels);
        return {p, p + static_cast<size_t>(surface->pitch) * kH};
    }
    std::vector<SDL_Texture*> textures;
};

// A draw in top-left pixels: a texture (null: a solid colour) over x, y, w, h.
struct Draw {
    int tex;  // index into the case's textures, -1 for a fill
    int x, y, w, h;
    Color tint = Color::white();
};

void paint(DrawContext& ctx, const std::vector<SDL_Texture*>& texs, const Draw& d) {
    Rect box{static_cast<float>(d.x), static_cast<float>(kH - d.y - d.h), static_cast<float>(d.w),
             static_cast<float>(d.h)};
    ctx.drawQuad(d.tex < 0 ? nullptr : texs[static_cast<size_t>(d.tex)], Affine2D{}, box, d.tint);
}

// The picture of the draws, queued as a frame queues them, or each painted on its own (so
// nothing drawn later can hide anything).
std::vector<Uint8> picture(const std::vector<Draw>& draws, bool oneByOne) {
    Target t;
    std::vector<SDL_Texture*> texs = {
        // opaque
        t.texture(16, 16,
                  [](int x, int y) {
                      return std::array<Uint8, 4>{Uint8(x * 15), Uint8(y * 15), 90, 255};
                  }),
        // see-through, with holes
        t.texture(20, 12,
                  [](int x, int y) {
                      return std::array<Uint8, 4>{200, 40, Uint8(x * 12), Uint8((x + y) % 3 ? 120 : 0)};
                  }),
        // opaque but for one corner texel
        t.texture(8, 8,
                  [](int x, int y) {
                      return std::array<Uint8, 4>{10, 200, 30, Uint8(x + y == 0 ? 254 : 255)};
                  }),
    };
    DrawContext ctx(t.sdl, nullptr, kH, 1, t.surface);
    ctx.clearRect({0, 0, kW, kH}, {0.2f, 0.4f, 0.6f, 1});
    for (const Draw& d : draws) {
        paint(ctx, texs, d);
        if (oneByOne) ctx.runQueued();
    }
    ctx.runQueued();
    return t.pixels();
}
}  // namespace

TEST(DrawQueueRenderTest, HidingWhatOpaqueDrawsCoverLeavesThePictureAsPaintedOneByOne) {
    const Color veil{0, 0, 0, 0.55f};
    const Color tinted{0.9f, 0.8f, 0.6f, 1};
    struct Case {
        std::string name;
        std::vector<Draw> draws;
    } cases[] = {
        {"cover over a veil and a see-through sprite",
         {{1, 10, 10, 150, 100}, {-1, 0, 0, kW, kH, veil}, {0, 40, 30, 100, 80}}},
        {"cover in the middle cuts the draw under it into a frame",
         {{1, 0, 0, kW, kH}, {0, 60, 50, 70, 70}, {1, 70, 60, 30, 20}}},
        {"covers overlapping each other and the edges",
         {{1, 5, 5, 190, 150},
          {0, -20, 100, 120, 90},
          {0, 90, -10, 130, 80},
          {-1, 30, 30, 150, 100, veil},
          {-1, 0, 120, 150, 60, {1, 0, 0, 1}}}},
        {"a tinted opaque draw covers; a see-through tint does not",
         {{1, 0, 0, kW, kH}, {0, 20, 20, 80, 80, tinted}, {0, 100, 40, 90, 90, veil}}},
        {"a texel short of opaque covers nothing", {{1, 0, 0, kW, kH}, {2, 30, 30, 120, 100}}},
        {"stretched rows", {{-1, 0, 0, kW, kH, veil}, {2, 3, 7, 181, 131}, {1, 50, 20, 130, 70, tinted}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(picture(c.draws, false), picture(c.draws, true));
    }
}

TEST(DrawQueueRenderTest, AStretchedTextureSamplesItsNearestTexel) {
    Target t;
    // Row 0 is one colour (drawn as a solid span), row 1 is not; 16 px a texel, so no sampling phase.
    auto texel = [](int x, int y) {
        return y == 0 ? std::array<Uint8, 4>{255, 0, 0, 255}
                      : std::array<Uint8, 4>{Uint8(60 * x), 255, 0, 255};
    };
    SDL_Texture* tex = t.texture(4, 2, texel);
    {
        DrawContext ctx(t.sdl, nullptr, kH, 1, t.surface);
        ctx.drawQuad(tex, Affine2D{}, {0, static_cast<float>(kH - 32), 64, 32}, Color::white());
    }
    for (int y = 0; y < 32; y += 3)
        for (int x = 0; x < 64; x += 3) EXPECT_EQ(t.pixel(x, y), texel(x / 16, y / 16)) << x << "," << y;
}

TEST(DrawQueueRenderTest, ABlendedPixelDoesNotDependOnTheSpanWidth) {
    // Spans of every width go through the eight-, four- and one-pixel loops in different shares.
    Target t;
    {
        DrawContext ctx(t.sdl, nullptr, kH, 1, t.surface);
        ctx.clearRect({0, 0, kW, kH}, {0.3f, 0.5f, 0.7f, 1});
        for (int w = 1; w <= 20; ++w)
            ctx.drawQuad(nullptr, Affine2D{}, {0, static_cast<float>(kH - w), static_cast<float>(w), 1},
                         {0.9f, 0.1f, 0.4f, 0.37f});
    }
    for (int w = 1; w <= 20; ++w)
        for (int x = 0; x < w; ++x)
            EXPECT_EQ(t.pixel(x, w - 1), t.pixel(0, 0)) << "width " << w << " x " << x;
}
