/*
 * Turns draw requests into commands that can be compared between frames and replayed on part of
 * the screen. Each add method fills a command, works out its extent in bottom-left screen pixels
 * and hands it to finish, which flips that to top-left bounds, drops what can't be seen, hashes
 * the rest and appends it. Triangle corners share one array that commands index into. Call reset
 * before recording, since finish clips to the size it sets.
 */
#include "platform/render/DrawList.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
// The hash depends on the order of the adds, so the same values in other fields give other
// results. Floats go in by their bits: 0.0 and -0.0 count as different.
struct Hasher {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    void add(uint64_t v) {
        v ^= v >> 33;
        v *= 0xFF51AFD7ED558CCDull;
        v ^= v >> 33;
        h = (h ^ v) * 0x100000001B3ull + 0x632BE59BD9B4E019ull;
    }
    void add(float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        add(uint64_t{bits});
    }
    void add(const Rect& r) { add(r.x), add(r.y), add(r.w), add(r.h); }
    void add(const SDL_Rect& r) {
        // The casts to 32 bits keep a negative y from spreading its sign bits over the half that
        // holds x.
        add(uint64_t{static_cast<uint32_t>(r.x)} << 32 | static_cast<uint32_t>(r.y));
        add(uint64_t{static_cast<uint32_t>(r.w)} << 32 | static_cast<uint32_t>(r.h));
    }
    void add(const Color& c) { add(c.r), add(c.g), add(c.b), add(c.a); }
    void add(const Affine2D& m) { add(m.a), add(m.b), add(m.c), add(m.d), add(m.tx), add(m.ty); }
};

// The clip in top-left pixels, rounded outwards as the draw context rounds it.
SDL_Rect clipPixels(const Rect& r, int screenH) {
    // With screenH 100, a clip of y 10.5 and height 20 spans 69.5 to 89.5 from the top, so it
    // becomes rows 69 up to 90, height 21.
    int x0 = static_cast<int>(std::floor(r.x)), x1 = static_cast<int>(std::ceil(r.xMax()));
    int y0 = static_cast<int>(std::floor(static_cast<float>(screenH) - r.yMax())),
        y1 = static_cast<int>(std::ceil(static_cast<float>(screenH) - r.y));
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

// Edges that merely touch don't count: x 0 with width 10 and x 10 share no pixel.
bool overlaps(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
}  // namespace

DrawList::~DrawList() {
    // Destroys the textures still waiting in retired_, so the list has to be emptied or destroyed
    // before their renderer is.
    reset(0, 0);
}

void DrawList::reset(int width, int height) {
    commands_.clear();
    vertices_.clear();
    for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
    retired_.clear();
    width_ = width;
    height_ = height;
}

// Null, a solid colour, is 0. A texture without a serial is known by its address alone, which
// doesn't show a change of its pixels.
uint64_t DrawList::contentId(SDL_Texture* tex) {
    if (!tex) return 0;
    auto serial = reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(tex));
    return serial ? serial : reinterpret_cast<uintptr_t>(tex);
}

// Takes the extent with y up, y0 the lower edge. With `exact` the floats are ignored and the ink
// rect gives the bounds.
void DrawList::finish(Command& c, float x0, float y0, float x1, float y1, const Rect* clip,
                      const Exact* exact) {
    int bx0, by0, bx1, by1;
    if (exact) {
        // Only the inked part can change a pixel: a fully transparent texel blends to nothing.
        const SDL_Rect& r = exact->ink;
        bx0 = r.x, by0 = r.y, bx1 = r.x + r.w, by1 = r.y + r.h;
    } else {
        // A pixel of margin all round: SDL's rotated copies and triangles may reach half a pixel out.
        bx0 = static_cast<int>(std::floor(x0)) - 1;
        // The flip swaps the edges: with height 100, y 10 to 30 becomes rows 70 to 90, then 69 to
        // 91 with the margin.
        by0 = static_cast<int>(std::floor(static_cast<float>(height_) - y1)) - 1;
        bx1 = static_cast<int>(std::ceil(x1)) + 1;
        by1 = static_cast<int>(std::ceil(static_cast<float>(height_) - y0)) + 1;
    }
    bx0 = std::max(bx0, 0), by0 = std::max(by0, 0), bx1 = std::min(bx1, width_), by1 = std::min(by1, height_);
    SDL_Rect cp{0, 0, 0, 0};
    if (clip) {
        c.hasClip = true;
        c.clip = *clip;
        cp = clipPixels(*clip, height_);
        bx0 = std::max(bx0, cp.x), by0 = std::max(by0, cp.y);
        bx1 = std::min(bx1, cp.x + cp.w), by1 = std::min(by1, cp.y + cp.h);
    }
    // What paints nothing on screen needs no place in the comparison.
    if (bx1 <= bx0 || by1 <= by0) return;
    c.bounds = SDL_Rect{bx0, by0, bx1 - bx0, by1 - by0};
    if (exact && exact->core.w > 0 && exact->core.h > 0) {
        const SDL_Rect& k = exact->core;
        int kx0 = std::max(k.x, bx0), ky0 = std::max(k.y, by0);
        int kx1 = std::min(k.x + k.w, bx1), ky1 = std::min(k.y + k.h, by1);
        // The core is cut to the bounds because pixels outside the clip aren't painted, so they
        // hide nothing. With nothing left, cover stays empty.
        if (kx1 > kx0 && ky1 > ky0) c.cover = SDL_Rect{kx0, ky0, kx1 - kx0, ky1 - ky0};
    }
    Hasher h;
    h.add(uint64_t{c.kind} | uint64_t{c.hasClip} << 8 | uint64_t{exact != nullptr} << 9);
    h.add(contentId(c.texture));
    // The clip counts in whole pixels, so a shift that rounds to the same pixels keeps the hash.
    if (c.hasClip) h.add(cp);
    if (exact) {
        // The transform and box stay out here: a sprite that moves by a fraction but lands on the
        // same dst and src hashes the same.
        h.add(exact->dst);
        h.add(exact->src);
        uint32_t mod;
        std::memcpy(&mod, exact->mod, 4);
        h.add(uint64_t{mod} | uint64_t{exact->flipX} << 32 | uint64_t{exact->flipY} << 33);
    } else {
        h.add(uint64_t{c.flipX} | uint64_t{c.flipY} << 1);
        h.add(c.m);
        h.add(c.box);
        h.add(c.src);
        h.add(c.tint);
        // Hashes the corners themselves, not firstVertex, which shifts whenever an earlier draw
        // gains or loses triangles.
        for (uint32_t i = 0; i < c.vertexCount; ++i) {
            const TexVertex& v = vertices_[c.firstVertex + i];
            h.add(v.pos.x), h.add(v.pos.y), h.add(v.uv.x), h.add(v.uv.y);
        }
    }
    c.hash = h.h;
    commands_.push_back(c);
}

void DrawList::addQuad(SDL_Texture* tex, const Affine2D& m, const Rect& box, const Color& tint, bool flipX,
                       bool flipY, const Rect& src, const Rect* clip, const Exact* exact) {
    Command c;
    c.kind = Command::Quad;
    c.texture = tex;
    c.m = m;
    c.box = box;
    c.tint = tint;
    c.flipX = flipX;
    c.flipY = flipY;
    c.src = src;
    // All four corners are needed, as a rotation or flip in `m` can make any of them the
    // outermost.
    Vec2 p[4] = {m.apply({box.x, box.y}), m.apply({box.xMax(), box.y}), m.apply({box.x, box.yMax()}),
                 m.apply({box.xMax(), box.yMax()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    finish(c, x0, y0, x1, y1, clip, exact);
}

void DrawList::addTriangles(SDL_Texture* tex, const Affine2D& m, const std::vector<TexVertex>& tris,
                            const Color& tint, const Rect* clip) {
    if (tris.empty()) return;
    Command c;
    c.kind = Command::Triangles;
    c.texture = tex;
    c.m = m;
    c.tint = tint;
    c.firstVertex = static_cast<uint32_t>(vertices_.size());
    c.vertexCount = static_cast<uint32_t>(tris.size());
    // The corners must be stored before finish runs, because it reads them back from vertices_ for
    // the hash.
    vertices_.insert(vertices_.end(), tris.begin(), tris.end());
    Vec2 first = m.apply(tris[0].pos);
    float x0 = first.x, x1 = first.x, y0 = first.y, y1 = first.y;
    for (const TexVertex& v : tris) {
        Vec2 q = m.apply(v.pos);
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    size_t before = commands_.size();
    finish(c, x0, y0, x1, y1, clip);
    // finish dropped the command, so its corners, still the last in the array, are taken off
    // again.
    if (commands_.size() == before) vertices_.resize(c.firstVertex);
}

void DrawList::addClear(const Rect& screenRect, const Color& c, const Rect* clip) {
    Command cmd;
    cmd.kind = Command::Clear;
    cmd.box = screenRect;
    cmd.tint = c;
    // Without an Exact, a clear gets the one-pixel margin and never a cover, even when its colour
    // is opaque.
    finish(cmd, screenRect.x, screenRect.y, screenRect.xMax(), screenRect.yMax(), clip);
}

void DrawList::retire(SDL_Texture* tex) {
    if (tex) retired_.push_back(tex);
}

// Replays in recorded order, since later draws blend over earlier ones. `ctx` must not be
// recording into this list, or commands_ would grow during the loop.
void DrawList::paint(DrawContext& ctx, const SDL_Rect& region) const {
    // Back to y up for the clip: with height 100, a region at row 20 of height 30 starts at y 50.
    const Rect area{static_cast<float>(region.x), static_cast<float>(height_ - region.y - region.h),
                    static_cast<float>(region.w), static_cast<float>(region.h)};
    std::vector<TexVertex> tris;
    for (const Command& c : commands_) {
        if (!overlaps(c.bounds, region)) continue;
        ctx.pushClip(c.hasClip ? Rect::intersect(area, c.clip) : area);
        switch (c.kind) {
            case Command::Quad:
                ctx.drawQuad(c.texture, c.m, c.box, c.tint, c.flipX, c.flipY, c.src);
                break;
            case Command::Triangles:
                tris.assign(vertices_.begin() + c.firstVertex,
                            vertices_.begin() + c.firstVertex + c.vertexCount);
                ctx.drawTriangles(c.texture, c.m, tris, c.tint);
                break;
            case Command::Clear:
                ctx.clearRect(c.box, c.tint);
                break;
        }
        ctx.popClip();
    }
}

}  // namespace engine
