#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/math/Vec.hpp"
#include "platform/render/Affine2D.hpp"
#include "platform/render/DrawContext.hpp"
#include "platform/render/Rect.hpp"

namespace engine {

// One frame's draws as they were asked for, kept so that the frame can be compared with the one
// before and painted again only where they differ. Each command carries a hash of everything
// that decides its pixels (texture and its contents, transform, box, colour, flips, source part,
// clip) and the screen pixels it may touch.
class DrawList {
public:
    struct Command {
        enum Kind : uint8_t { Quad, Triangles, Clear } kind = Quad;
        bool flipX = false, flipY = false, hasClip = false;
        SDL_Texture* texture = nullptr;
        Affine2D m;
        Rect box, src, clip;
        Color tint;
        uint32_t firstVertex = 0, vertexCount = 0;
        SDL_Rect bounds{0, 0, 0, 0};  // top-left pixels, never smaller than what it paints
        SDL_Rect cover{0, 0, 0, 0};   // pixels it paints wholly opaque, hiding every draw before it
        uint64_t hash = 0;
    };

    // What our own blender paints for an axis-aligned draw: with it, the command is told apart
    // by whole pixels and colour bytes instead of the floats it was asked with.
    struct Exact {
        SDL_Rect dst, src;
        SDL_Rect ink;  // the pixels of dst it may change (its texture's transparent margins left out)
        Uint8 mod[4];
        bool flipX, flipY;
        SDL_Rect core;  // pixels of dst it paints wholly opaque (empty when none are sure to be)
    };

    DrawList() = default;
    ~DrawList();
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;

    // Empties the list for a new frame of the given output size. Textures handed over with
    // retire() during the frame before are destroyed now, when nothing refers to them any more.
    void reset(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // Called by the draw context while recording; `clip` is the clip in screen space, if any.
    void addQuad(SDL_Texture* tex, const Affine2D& m, const Rect& box, const Color& tint, bool flipX,
                 bool flipY, const Rect& src, const Rect* clip, const Exact* exact = nullptr);
    void addTriangles(SDL_Texture* tex, const Affine2D& m, const std::vector<TexVertex>& tris,
                      const Color& tint, const Rect* clip);
    void addClear(const Rect& screenRect, const Color& c, const Rect* clip);
    // A texture that a drawer replaced during the recording: it stays alive until the list is reset.
    void retire(SDL_Texture* tex);

    const std::vector<Command>& commands() const { return commands_; }

    // Paints the commands that touch `region` (top-left pixels), clipped to it, into `ctx`.
    void paint(DrawContext& ctx, const SDL_Rect& region) const;

    // A number that changes with the texture's pixels: textures made by TextureCache::upload carry
    // a serial of their own, so a texture freed and another made at the same address differ.
    static uint64_t contentId(SDL_Texture* tex);

private:
    void finish(Command& c, float x0, float y0, float x1, float y1, const Rect* clip,
                const Exact* exact = nullptr);
    std::vector<Command> commands_;
    std::vector<TexVertex> vertices_;
    std::vector<SDL_Texture*> retired_;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
