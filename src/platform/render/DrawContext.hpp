#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/math/Vec.hpp"
#include "platform/render/Affine2D.hpp"
#include "platform/render/Rect.hpp"

namespace engine {

class TextureCache;
class DrawList;

// A point of a textured mesh in some local space; uv in 0..1 with v = 0 at the TOP of the image.
struct TexVertex {
    Vec2 pos;
    Vec2 uv;
};

// What a draw call needs during one frame: the SDL renderer, the sprite cache and the clip
// stack. All positions given here are in a local space that `m` maps to screen pixels
// (origin bottom-left); the flip to SDL's top-left pixels happens here and nowhere else.
class DrawContext {
public:
    // `target`: the software renderer's RGBA32 surface, when there is one; axis-aligned quads are
    // then blended straight into it (SDL's generic scaled blitter is many times slower).
    DrawContext(SDL_Renderer* r, TextureCache* textures, int screenHeight, uint64_t generation,
                SDL_Surface* target = nullptr)
        : sdl_(r), textures_(textures), screenH_(screenHeight), generation_(generation), target_(target) {
        const Uint32 f = target && target->format ? target->format->format : 0;
        swapRB_ = f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_XRGB8888;
        if (target && f != SDL_PIXELFORMAT_RGBA32 && !swapRB_) target_ = nullptr;  // SDL draws on it
    }
    ~DrawContext() { runQueued(); }
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    SDL_Renderer* sdl() const { return sdl_; }
    TextureCache& textures() const { return *textures_; }
    uint64_t generation() const { return generation_; }

    // A texture (or, when null, a solid colour) stretched over `box`. `srcFraction` picks part of
    // the texture in uv space (v down), for cropped draws.
    void drawQuad(SDL_Texture* tex, const Affine2D& m, const Rect& box, const Color& tint, bool flipX = false,
                  bool flipY = false, const Rect& srcFraction = {0, 0, 1, 1});
    // Triangles (three vertices each) of a texture or a solid colour.
    void drawTriangles(SDL_Texture* tex, const Affine2D& m, const std::vector<TexVertex>& tris,
                       const Color& tint);

    // Paints `screenRect` (screen pixels) with the colour as it stands, alpha included: a
    // camera's clear.
    void clearRect(const Rect& screenRect, const Color& c);

    // Clipping in screen pixels; nested clips intersect.
    void pushClip(const Rect& screenRect);
    void popClip();
    // The current clip in screen pixels, if any.
    const Rect* clip() const { return clips_.empty() ? nullptr : &clips_.back(); }

    int drawCalls() const { return drawCalls_; }
    // A pass that only gathers the textures the frame needs: draws change no pixel.
    void setCollecting(bool on) { collecting_ = on; }
    bool collecting() const { return collecting_; }
    // For draws made on sdl() directly, before making them: the hand-made draws queued so far
    // land first, and SDL's queued draws land before the next hand-made ones.
    void noteSdlDraw();
    // Paints the hand-made draws queued so far (they wait so that what later opaque draws hide
    // is never painted). The frame's end and every SDL draw call it.
    void runQueued();

    // While a list is set, draws are written into it instead of painted (DrawList::paint paints
    // them later, where they are needed).
    void record(DrawList* list) { recording_ = list; }
    bool recording() const { return recording_ != nullptr; }
    // Destroys a texture a drawer no longer needs, once no draw of the frame can still read it.
    void retire(SDL_Texture* tex);

private:
    // A hand-made draw waiting in the queue, already clipped to `rect`.
    struct Op {
        enum Kind : uint8_t { Clear, Fill, Blit } kind;
        bool flipX, flipY;
        bool cover;      // paints all of `rect` opaque
        Uint8 color[4];  // the clear's or fill's colour, the blit's modulation
        SDL_Rect rect, dst, src;
        const Uint8* texels;
        int pitch;
        size_t firstPiece;  // its visible parts in visible_, up to the previous op's first
    };
    static constexpr int kMinCover = 4096;  // pixels; smaller covers hide too little to pay
    static constexpr size_t kMaxCovers = 64;
    static constexpr size_t kMaxPieces = 32;
    void queue(const Op& op);
    void run(const Op& op, const SDL_Rect& part);
    void applyClip();
    SDL_Rect clipPixels() const;
    // Whether our own blender can paint this texture into the target.
    bool blendsDirect(SDL_Texture* tex) const;
    // The pixels of `dst` a blit of `src` may change: its texture's transparent margins left out.
    SDL_Rect inkOf(SDL_Texture* tex, const SDL_Rect& dst, const SDL_Rect& src, bool flipX, bool flipY);
    // The pixels of `dst` a blit of `src` paints wholly opaque (with an opaque modulation).
    SDL_Rect coreOf(SDL_Texture* tex, const SDL_Rect& dst, const SDL_Rect& src, bool flipX, bool flipY);
    bool blitDirect(SDL_Texture* tex, const SDL_Rect& dst, const SDL_Rect& src, bool flipX, bool flipY,
                    const Uint8 mod[4]);
    void fillDirect(const SDL_Rect& dst, const Uint8 color[4]);
    SDL_Renderer* sdl_;
    TextureCache* textures_;
    int screenH_;
    uint64_t generation_;
    SDL_Surface* target_;
    DrawList* recording_ = nullptr;
    // The target keeps its bytes as B, G, R, A (a window's own pixels): colours are swapped to
    // match; textures are made in that order already.
    bool swapRB_ = false;
    Uint32 textureFormat() const { return swapRB_ ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32; }
    bool sdlPending_ = true;
    bool collecting_ = false;
    std::vector<Rect> clips_;
    std::vector<int> columns_;  // source column per target column, for the current blit
    std::vector<Op> ops_;
    std::vector<SDL_Rect> covers_, pieces_, visible_;
    int drawCalls_ = 0;
};

}  // namespace engine
