#include "platform/render/DrawContext.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>

#include "platform/render/DrawList.hpp"
#include "platform/render/TextureCache.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace engine {

namespace {
Uint8 byte(float v) {
    return static_cast<Uint8>(std::lround((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f));
}

// x / 255, rounded; the vector loops compute the same, so a pixel does not depend on which loop
// drew it.
inline uint32_t div255(uint32_t v) {
    v += 128;
    return (v + (v >> 8)) >> 8;
}

// SDL's blend (straight alpha, the source modulated first): d = s * sa + d * (1 - sa).
inline void blendPixel(Uint8* d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    uint32_t inv = 255 - a;
    d[0] = static_cast<Uint8>(div255(r * a + inv * d[0]));
    d[1] = static_cast<Uint8>(div255(g * a + inv * d[1]));
    d[2] = static_cast<Uint8>(div255(b * a + inv * d[2]));
    d[3] = static_cast<Uint8>(div255(255 * a + inv * d[3]));
}

inline void blendOne(Uint8* d, const Uint8* s, const Uint8 mod[4], bool plain) {
    if (plain) {
        if (s[3] == 255) {
            std::memcpy(d, s, 4);
        } else if (s[3] != 0) {
            blendPixel(d, s[0], s[1], s[2], s[3]);
        }
        return;
    }
    uint32_t a = div255(s[3] * uint32_t{mod[3]});
    if (a == 0) return;
    blendPixel(d, div255(s[0] * uint32_t{mod[0]}), div255(s[1] * uint32_t{mod[1]}),
               div255(s[2] * uint32_t{mod[2]}), a);
}

#if defined(__SSE2__)
// x / 255, rounded, on 16-bit lanes holding at most 255 * 255.
inline __m128i div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

// Two pixels (16-bit lanes) of source over two of target.
inline __m128i blend2(__m128i s, __m128i d, __m128i mod, bool plain) {
    if (!plain) s = div255x8(_mm_mullo_epi16(s, mod));
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    // The target's alpha takes the source's coverage: its source term is 255 * a.
    s = _mm_or_si128(_mm_and_si128(s, _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1)),
                     _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
    __m128i t =
        _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a)));
    return div255x8(t);
}
#endif

#if defined(__x86_64__) && defined(__GNUC__)
#define SNOUTVILLE_AVX2 1
// The same blend as blend2, eight pixels at a time. Built for AVX2 alone and called only after a
// CPU check, so the program still runs on machines without it.
__attribute__((target("avx2"))) inline __m256i div255x16(__m256i x) {
    x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

__attribute__((target("avx2"))) inline __m256i blend4(__m256i s, __m256i d, __m256i mod, bool plain) {
    if (!plain) s = div255x16(_mm256_mullo_epi16(s, mod));
    __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    const __m256i rgb = _mm256_set_epi16(0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1);
    const __m256i alpha = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    s = _mm256_or_si256(_mm256_and_si256(s, rgb), alpha);
    __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(s, a),
                                 _mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), a)));
    return div255x16(t);
}

// Blends the first pixels of the span in groups of eight; returns how many it did.
__attribute__((target("avx2"))) int blendSpanAvx2(Uint8* d, const Uint8* row, const int* col, int n,
                                                  bool contiguous, const Uint8 mod[4], bool plain) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i ones = _mm256_set1_epi8(-1);
    const __m256i mod16 = _mm256_set_epi16(mod[3], mod[2], mod[1], mod[0], mod[3], mod[2], mod[1], mod[0],
                                           mod[3], mod[2], mod[1], mod[0], mod[3], mod[2], mod[1], mod[0]);
    int32_t one = 0;
    if (!col) std::memcpy(&one, row, 4);
    const __m256i solid = _mm256_set1_epi32(one);
    const Uint8* run = col && contiguous ? row + col[0] : nullptr;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s =
            !col  ? solid
            : run ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(run + 4 * i))
                  : _mm256_i32gather_epi32(reinterpret_cast<const int*>(row),
                                           _mm256_loadu_si256(reinterpret_cast<const __m256i*>(col + i)), 1);
        const unsigned alphas = 0x88888888u;
        if ((static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(s, zero))) & alphas) == alphas)
            continue;
        Uint8* out = d + 4 * i;
        if (plain &&
            (static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(s, ones))) & alphas) == alphas) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), s);
            continue;
        }
        __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out));
        __m256i lo = blend4(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(t, zero), mod16, plain);
        __m256i hi = blend4(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(t, zero), mod16, plain);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), _mm256_packus_epi16(lo, hi));
    }
    return i;
}

bool hasAvx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}
#endif

// True when the n texels from p are all the same.
bool uniformTexels(const Uint8* p, int n) {
    uint32_t first;
    std::memcpy(&first, p, 4);
    for (int i = 1; i < n; ++i) {
        uint32_t v;
        std::memcpy(&v, p + 4 * i, 4);
        if (v != first) return false;
    }
    return true;
}

// True when every texel of `src` is opaque; big sources are not looked at (false).
bool opaqueTexels(const Uint8* texels, int pitch, const SDL_Rect& src) {
    if (src.w * src.h > 64 * 1024) return false;
    for (int y = src.y; y < src.y + src.h; ++y) {
        const Uint8* p = texels + static_cast<ptrdiff_t>(y) * pitch + src.x * 4 + 3;
        for (int x = 0; x < src.w; ++x)
            if (p[4 * x] != 255) return false;
    }
    return true;
}

// Blends n pixels into d. The source pixel of target pixel i is row + col[i] (byte offsets), or
// row + col[0] + 4 i when contiguous, or row itself when col is null.
void blendSpan(Uint8* d, const Uint8* row, const int* col, int n, bool contiguous, const Uint8 mod[4]) {
    bool plain = mod[0] == 255 && mod[1] == 255 && mod[2] == 255 && mod[3] == 255;
    auto texel = [&](int i) { return !col ? row : contiguous ? row + col[0] + 4 * i : row + col[i]; };
    int i = 0;
#if defined(SNOUTVILLE_AVX2)
    if (n >= 8 && hasAvx2()) i = blendSpanAvx2(d, row, col, n, contiguous, mod, plain);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i mod16 = _mm_set_epi16(mod[3], mod[2], mod[1], mod[0], mod[3], mod[2], mod[1], mod[0]);
    auto load = [](const Uint8* p) {
        int32_t v;
        std::memcpy(&v, p, 4);
        return v;
    };
    for (; i + 4 <= n; i += 4) {
        bool run = contiguous || (col && col[i + 1] - col[i] == 4 && col[i + 2] - col[i + 1] == 4 &&
                                  col[i + 3] - col[i + 2] == 4);
        __m128i s =
            run ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(texel(i)))
                : _mm_set_epi32(load(texel(i + 3)), load(texel(i + 2)), load(texel(i + 1)), load(texel(i)));
        int transparent = _mm_movemask_epi8(_mm_cmpeq_epi8(s, zero)) & 0x8888;
        if (transparent == 0x8888) continue;
        Uint8* out = d + 4 * i;
        if (plain && (_mm_movemask_epi8(_mm_cmpeq_epi8(s, _mm_set1_epi8(-1))) & 0x8888) == 0x8888) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), s);
            continue;
        }
        __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
        __m128i lo = blend2(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(t, zero), mod16, plain);
        __m128i hi = blend2(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(t, zero), mod16, plain);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) blendOne(d + 4 * i, texel(i), mod, plain);
}
}  // namespace

void DrawContext::drawQuad(SDL_Texture* tex, const Affine2D& m, const Rect& box, const Color& tint,
                           bool flipX, bool flipY, const Rect& src) {
    if (collecting_ || tint.a <= 0 || box.w == 0 || box.h == 0) return;
    float sx = m.scaleX() * box.w, sy = m.scaleY() * box.h;
    if (sx < 0.01f || sy < 0.01f) return;
    bool mirrored = m.determinant() < 0;
    float angle = m.angleDegrees();
    bool axisAligned = std::fabs(angle) < 0.01f && !mirrored;
    Vec2 center = m.apply(box.center());
    // Sheared maps (a rotated parent with a non-uniform scale) are drawn as triangles.
    float dot = m.a * m.c + m.b * m.d;
    bool sheared = std::fabs(dot) > 1e-3f * m.scaleX() * m.scaleY();
    if (sheared || (!tex && !axisAligned)) {
        float u0 = src.x, v0 = src.y, u1 = src.x + src.w, v1 = src.y + src.h;
        if (flipX) std::swap(u0, u1);
        if (flipY) std::swap(v0, v1);
        std::vector<TexVertex> t = {
            {{box.x, box.y}, {u0, v1}},           {{box.xMax(), box.y}, {u1, v1}},
            {{box.xMax(), box.yMax()}, {u1, v0}}, {{box.x, box.y}, {u0, v1}},
            {{box.xMax(), box.yMax()}, {u1, v0}}, {{box.x, box.yMax()}, {u0, v0}},
        };
        drawTriangles(tex, m, t, tint);
        return;
    }
    SDL_FRect dst{center.x - sx * 0.5f, static_cast<float>(screenH_) - center.y - sy * 0.5f, sx, sy};
    ++drawCalls_;
    // Recorded by what decides its pixels: where our own blender paints whole pixels, a tween
    // that moves a draw by less than a pixel, or fades it by less than a step, changes nothing.
    auto record = [&](const DrawList::Exact* exact) {
        recording_->addQuad(tex, m, box, tint, flipX, flipY, src, clip(), exact);
    };
    if (!tex) {
        if (target_) {
            // SDL's software fill truncates its rect.
            SDL_Rect r{static_cast<int>(dst.x), static_cast<int>(dst.y), std::max(static_cast<int>(dst.w), 1),
                       std::max(static_cast<int>(dst.h), 1)};
            const Uint8 c[4] = {byte(tint.r), byte(tint.g), byte(tint.b), byte(tint.a)};
            if (recording_) {
                DrawList::Exact e{r,
                                  {0, 0, 0, 0},
                                  r,
                                  {c[0], c[1], c[2], c[3]},
                                  false,
                                  false,
                                  c[3] == 255 ? r : SDL_Rect{0, 0, 0, 0}};
                record(&e);
                return;
            }
            fillDirect(r, c);
            return;
        }
        if (recording_) return record(nullptr);
        noteSdlDraw();
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl_, byte(tint.r), byte(tint.g), byte(tint.b), byte(tint.a));
        SDL_RenderFillRectF(sdl_, &dst);
        return;
    }
    const Uint8 mod[4] = {byte(tint.r), byte(tint.g), byte(tint.b), byte(tint.a)};
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    SDL_Rect srect{static_cast<int>(std::lround(src.x * tw)), static_cast<int>(std::lround(src.y * th)),
                   static_cast<int>(std::lround(src.w * tw)), static_cast<int>(std::lround(src.h * th))};
    if (srect.w <= 0 || srect.h <= 0) return;
    const bool origFlipX = flipX;
    bool fullSrc = srect.x == 0 && srect.y == 0 && srect.w == tw && srect.h == th;
    if (mirrored) flipX = !flipX;
    if (axisAligned) {
        // Whole-pixel edges, so pieces that share an edge (sliced panels) leave no seam.
        float x0 = std::round(dst.x), y0 = std::round(dst.y);
        SDL_FRect snapped{x0, y0, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0};
        SDL_Rect whole{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(snapped.w),
                       static_cast<int>(snapped.h)};
        if (recording_ && target_ && whole.w > 0 && whole.h > 0 && blendsDirect(tex)) {
            DrawList::Exact e{whole,
                              srect,
                              inkOf(tex, whole, srect, flipX, flipY),
                              {mod[0], mod[1], mod[2], mod[3]},
                              flipX,
                              flipY,
                              mod[3] == 255 ? coreOf(tex, whole, srect, flipX, flipY) : SDL_Rect{0, 0, 0, 0}};
            flipX = origFlipX;
            return record(&e);
        }
        if (recording_) {
            flipX = origFlipX;
            return record(nullptr);
        }
        if (target_ && whole.w > 0 && whole.h > 0 && blitDirect(tex, whole, srect, flipX, flipY, mod)) return;
        if (!flipX && !flipY) {
            noteSdlDraw();
            SDL_SetTextureColorMod(tex, mod[0], mod[1], mod[2]);
            SDL_SetTextureAlphaMod(tex, mod[3]);
            SDL_RenderCopyF(sdl_, tex, fullSrc ? nullptr : &srect, &snapped);
            return;
        }
    }
    if (recording_) {
        flipX = origFlipX;
        return record(nullptr);
    }
    noteSdlDraw();
    SDL_SetTextureColorMod(tex, mod[0], mod[1], mod[2]);
    SDL_SetTextureAlphaMod(tex, mod[3]);
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // Screen space has y up and SDL y down, so a counter-clockwise angle turns clockwise there.
    double sdlAngle = -angle;
    if (mirrored) sdlAngle = -(angle + 180.0);
    SDL_RenderCopyExF(sdl_, tex, fullSrc ? nullptr : &srect, &dst, sdlAngle, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

void DrawContext::drawTriangles(SDL_Texture* tex, const Affine2D& m, const std::vector<TexVertex>& tris,
                                const Color& tint) {
    if (collecting_ || tint.a <= 0 || tris.size() < 3) return;
    if (recording_) {
        ++drawCalls_;
        recording_->addTriangles(tex, m, tris, tint, clip());
        return;
    }
    std::vector<SDL_Vertex> v(tris.size());
    SDL_Color c{byte(tint.r), byte(tint.g), byte(tint.b), byte(tint.a)};
    for (size_t i = 0; i < tris.size(); ++i) {
        Vec2 p = m.apply(tris[i].pos);
        v[i].position = {p.x, static_cast<float>(screenH_) - p.y};
        v[i].color = c;
        v[i].tex_coord = {tris[i].uv.x, tris[i].uv.y};
    }
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    } else {
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    }
    ++drawCalls_;
    noteSdlDraw();
    SDL_RenderGeometry(sdl_, tex, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

void DrawContext::retire(SDL_Texture* tex) {
    if (!tex) return;
    if (recording_) {
        recording_->retire(tex);
        return;
    }
    runQueued();  // queued draws may still read its pixels
    SDL_DestroyTexture(tex);
}

void DrawContext::pushClip(const Rect& r) {
    clips_.push_back(clips_.empty() ? r : Rect::intersect(clips_.back(), r));
    applyClip();
}

void DrawContext::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

SDL_Rect DrawContext::clipPixels() const {
    const Rect& r = clips_.back();
    int x0 = static_cast<int>(std::floor(r.x)), x1 = static_cast<int>(std::ceil(r.xMax()));
    int y0 = static_cast<int>(std::floor(screenH_ - r.yMax())),
        y1 = static_cast<int>(std::ceil(screenH_ - r.y));
    SDL_Rect c{x0, y0, x1 - x0 > 0 ? x1 - x0 : 0, y1 - y0 > 0 ? y1 - y0 : 0};
    if (c.w == 0 || c.h == 0) c = {-10, -10, 1, 1};  // an empty clip still has to hide everything
    return c;
}

void DrawContext::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(sdl_, nullptr);
        return;
    }
    SDL_Rect c = clipPixels();
    SDL_RenderSetClipRect(sdl_, &c);
}

namespace {
// The part of `r` inside the target and the clip; false when nothing is left.
bool clipTo(SDL_Rect& r, const SDL_Surface* target, const SDL_Rect* clip) {
    int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    int x1 = std::min(r.x + r.w, target->w), y1 = std::min(r.y + r.h, target->h);
    if (clip) {
        x0 = std::max(x0, clip->x), y0 = std::max(y0, clip->y);
        x1 = std::min(x1, clip->x + clip->w), y1 = std::min(y1, clip->y + clip->h);
    }
    if (x1 <= x0 || y1 <= y0) return false;
    r = {x0, y0, x1 - x0, y1 - y0};
    return true;
}
}  // namespace

void DrawContext::clearRect(const Rect& screenRect, const Color& c) {
    if (collecting_) return;
    if (recording_) {
        recording_->addClear(screenRect, c, clip());
        return;
    }
    const Uint8 px[4] = {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
    // SDL's software fill truncates its rect.
    SDL_Rect r{static_cast<int>(screenRect.x),
               static_cast<int>(static_cast<float>(screenH_) - screenRect.yMax()),
               std::max(static_cast<int>(screenRect.w), 1), std::max(static_cast<int>(screenRect.h), 1)};
    if (!target_) {
        noteSdlDraw();
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(sdl_, px[0], px[1], px[2], px[3]);
        SDL_RenderFillRect(sdl_, &r);
        return;
    }
    SDL_Rect clip = clips_.empty() ? SDL_Rect{} : clipPixels();
    if (!clipTo(r, target_, clips_.empty() ? nullptr : &clip)) return;
    Op op{};
    op.kind = Op::Clear;
    op.rect = r;
    std::memcpy(op.color, px, 4);
    if (swapRB_) std::swap(op.color[0], op.color[2]);
    op.cover = px[3] == 255;
    queue(op);
}

void DrawContext::fillDirect(const SDL_Rect& dst, const Uint8 c[4]) {
    if (c[3] == 0) return;
    SDL_Rect clip = clips_.empty() ? SDL_Rect{} : clipPixels();
    SDL_Rect r = dst;
    if (!clipTo(r, target_, clips_.empty() ? nullptr : &clip)) return;
    Op op{};
    op.kind = Op::Fill;
    op.rect = r;
    std::memcpy(op.color, c, 4);
    if (swapRB_) std::swap(op.color[0], op.color[2]);
    op.cover = c[3] == 255;
    queue(op);
}

SDL_Rect DrawContext::inkOf(SDL_Texture* tex, const SDL_Rect& dst, const SDL_Rect& src, bool flipX,
                            bool flipY) {
    SDL_Rect ink = textures_ ? textures_->inkBox(tex) : SDL_Rect{src.x, src.y, src.w, src.h};
    // The inked texels of the part drawn, relative to it.
    int x0 = std::max(ink.x, src.x) - src.x, x1 = std::min(ink.x + ink.w, src.x + src.w) - src.x;
    int y0 = std::max(ink.y, src.y) - src.y, y1 = std::min(ink.y + ink.h, src.y + src.h) - src.y;
    if (x1 <= x0 || y1 <= y0) return {dst.x, dst.y, 0, 0};
    if (flipX) std::tie(x0, x1) = std::pair(src.w - x1, src.w - x0);
    if (flipY) std::tie(y0, y1) = std::pair(src.h - y1, src.h - y0);
    // Nearest sampling: target pixel i shows texel i * src / dst; a pixel of margin for the rounding.
    auto lo = [](int t, int s, int d) { return static_cast<int>(static_cast<int64_t>(t) * d / s) - 1; };
    auto hi = [](int t, int s, int d) {
        return static_cast<int>((static_cast<int64_t>(t) * d + s - 1) / s) + 1;
    };
    int px0 = std::max(dst.x + lo(x0, src.w, dst.w), dst.x),
        px1 = std::min(dst.x + hi(x1, src.w, dst.w), dst.x + dst.w);
    int py0 = std::max(dst.y + lo(y0, src.h, dst.h), dst.y),
        py1 = std::min(dst.y + hi(y1, src.h, dst.h), dst.y + dst.h);
    return {px0, py0, std::max(px1 - px0, 0), std::max(py1 - py0, 0)};
}

SDL_Rect DrawContext::coreOf(SDL_Texture* tex, const SDL_Rect& dst, const SDL_Rect& src, bool flipX,
                             bool flipY) {
    if (!textures_) return {dst.x, dst.y, 0, 0};
    SDL_Rect core = textures_->opaqueCore(tex);
    int x0 = std::max(core.x, src.x) - src.x, x1 = std::min(core.x + core.w, src.x + src.w) - src.x;
    int y0 = std::max(core.y, src.y) - src.y, y1 = std::min(core.y + core.h, src.y + src.h) - src.y;
    if (x1 <= x0 || y1 <= y0) return {dst.x, dst.y, 0, 0};
    if (flipX) std::tie(x0, x1) = std::pair(src.w - x1, src.w - x0);
    if (flipY) std::tie(y0, y1) = std::pair(src.h - y1, src.h - y0);
    // The pixels sure to show a core texel whichever way nearest sampling rounds: a pixel in
    // from each edge.
    auto lo = [](int t, int s, int d) {
        return static_cast<int>((static_cast<int64_t>(t) * d + s - 1) / s) + 1;
    };
    auto hi = [](int t, int s, int d) { return static_cast<int>(static_cast<int64_t>(t) * d / s) - 1; };
    int px0 = dst.x + lo(x0, src.w, dst.w), px1 = dst.x + hi(x1, src.w, dst.w);
    int py0 = dst.y + lo(y0, src.h, dst.h), py1 = dst.y + hi(y1, src.h, dst.h);
    if (px1 <= px0 || py1 <= py0) return {dst.x, dst.y, 0, 0};
    return {px0, py0, px1 - px0, py1 - py0};
}

bool DrawContext::blendsDirect(SDL_Texture* tex) const {
    Uint32 format = 0;
    int access = 0;
    if (SDL_QueryTexture(tex, &format, &access, nullptr, nullptr) != 0 ||
        access != SDL_TEXTUREACCESS_STREAMING || format != textureFormat())
        return false;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(tex, &blend);
    return blend == SDL_BLENDMODE_BLEND;
}

bool DrawContext::blitDirect(SDL_Texture* tex, const SDL_Rect& dst, const SDL_Rect& src, bool flipX,
                             bool flipY, const Uint8 mod[4]) {
    if (!blendsDirect(tex)) return false;
    if (mod[3] == 0) return true;
    // A source past the texture's edge would read outside its pixels: SDL's own copy clips it.
    int texW = 0, texH = 0;
    if (SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH) != 0 || src.x < 0 || src.y < 0 || src.w <= 0 ||
        src.h <= 0 || src.x + src.w > texW || src.y + src.h > texH)
        return false;
    SDL_Rect clip = clips_.empty() ? SDL_Rect{} : clipPixels();
    SDL_Rect r = dst;
    if (!clipTo(r, target_, clips_.empty() ? nullptr : &clip)) return true;
    void* pixels = nullptr;
    int pitch = 0;
    // A software renderer's streaming texture hands out its own pixels, which stay put while the
    // texture lives (the whole frame), so the draw may run after the unlock.
    if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return false;
    SDL_UnlockTexture(tex);
    Op op{};
    op.kind = Op::Blit;
    op.rect = r;
    op.dst = dst;
    op.src = src;
    op.flipX = flipX;
    op.flipY = flipY;
    std::memcpy(op.color, mod, 4);
    if (swapRB_) std::swap(op.color[0], op.color[2]);
    op.texels = static_cast<const Uint8*>(pixels);
    op.pitch = pitch;
    op.cover = mod[3] == 255 && r.w * r.h >= kMinCover && opaqueTexels(op.texels, pitch, src);
    queue(op);
    return true;
}

void DrawContext::queue(const Op& op) {
    if (ops_.empty() && sdlPending_) {
        // SDL's queued draws land first: they come before these in the frame.
        SDL_RenderFlush(sdl_);
        sdlPending_ = false;
    }
    ops_.push_back(op);
}

void DrawContext::noteSdlDraw() {
    runQueued();
    sdlPending_ = true;
}

void DrawContext::runQueued() {
    if (ops_.empty()) return;
    // Later opaque draws hide what lies wholly or partly under them: only the uncovered parts of
    // each draw are painted. Each pixel's value depends only on where it is, so a draw cut into
    // pieces paints the same pixels.
    covers_.clear();
    visible_.clear();
    for (size_t i = ops_.size(); i-- > 0;) {
        Op& op = ops_[i];
        pieces_.clear();
        pieces_.push_back(op.rect);
        for (const SDL_Rect& c : covers_) {
            for (size_t k = 0; k < pieces_.size() && pieces_.size() < kMaxPieces;) {
                SDL_Rect p = pieces_[k];
                int x0 = std::max(p.x, c.x), y0 = std::max(p.y, c.y);
                int x1 = std::min(p.x + p.w, c.x + c.w), y1 = std::min(p.y + p.h, c.y + c.h);
                if (x1 <= x0 || y1 <= y0) {
                    ++k;
                    continue;
                }
                // p minus c: the bands above and below it, then left and right of it.
                pieces_[k] = pieces_.back();
                pieces_.pop_back();
                if (y0 > p.y) pieces_.push_back({p.x, p.y, p.w, y0 - p.y});
                if (p.y + p.h > y1) pieces_.push_back({p.x, y1, p.w, p.y + p.h - y1});
                if (x0 > p.x) pieces_.push_back({p.x, y0, x0 - p.x, y1 - y0});
                if (p.x + p.w > x1) pieces_.push_back({x1, y0, p.x + p.w - x1, y1 - y0});
            }
            if (pieces_.empty()) break;
        }
        op.firstPiece = visible_.size();
        visible_.insert(visible_.end(), pieces_.begin(), pieces_.end());
        if (op.cover && covers_.size() < kMaxCovers) covers_.push_back(op.rect);
    }
    // Painted in the order they were drawn.
    for (size_t i = 0; i < ops_.size(); ++i) {
        size_t end = i == 0 ? visible_.size() : ops_[i - 1].firstPiece;
        for (size_t k = ops_[i].firstPiece; k < end; ++k) run(ops_[i], visible_[k]);
    }
    ops_.clear();
}

void DrawContext::run(const Op& op, const SDL_Rect& r) {
    auto* base = static_cast<Uint8*>(target_->pixels);
    if (op.kind == Op::Clear) {
        uint32_t v;
        std::memcpy(&v, op.color, 4);
        for (int y = r.y; y < r.y + r.h; ++y)
            std::fill_n(reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(y) * target_->pitch) + r.x,
                        r.w, v);
        return;
    }
    if (op.kind == Op::Fill) {
        const Uint8 white[4] = {255, 255, 255, 255};
        for (int y = r.y; y < r.y + r.h; ++y) {
            Uint8* d = base + static_cast<ptrdiff_t>(y) * target_->pitch + r.x * 4;
            // A solid colour is the blend of one texel, read in place for every pixel.
            blendSpan(d, op.color, nullptr, r.w, false, white);
        }
        return;
    }
    const SDL_Rect& dst = op.dst;
    const SDL_Rect& src = op.src;
    // Nearest sampling in 16.16 steps from the unclipped rect's corner, as SDL's scaled blit.
    int64_t incX = (static_cast<int64_t>(src.w) << 16) / dst.w;
    int64_t incY = (static_cast<int64_t>(src.h) << 16) / dst.h;
    columns_.resize(static_cast<size_t>(r.w));
    for (int i = 0; i < r.w; ++i) {
        int sx = static_cast<int>((static_cast<int64_t>(r.x - dst.x + i) * incX) >> 16);
        if (sx >= src.w) sx = src.w - 1;
        columns_[static_cast<size_t>(i)] = (src.x + (op.flipX ? src.w - 1 - sx : sx)) * 4;
    }
    bool contiguous = !op.flipX && incX == (int64_t{1} << 16);
    // A stretched source (a sliced panel's middle) is mostly rows of one colour: those blend as a
    // solid span, with no per-pixel reads of the texture.
    bool stretched = incX <= (int64_t{1} << 15);
    const Uint8* lastRow = nullptr;
    bool uniform = false;
    for (int y = 0; y < r.h; ++y) {
        int sy = static_cast<int>((static_cast<int64_t>(r.y - dst.y + y) * incY) >> 16);
        if (sy >= src.h) sy = src.h - 1;
        const Uint8* row =
            op.texels + static_cast<ptrdiff_t>(src.y + (op.flipY ? src.h - 1 - sy : sy)) * op.pitch;
        Uint8* d = base + static_cast<ptrdiff_t>(r.y + y) * target_->pitch + r.x * 4;
        if (stretched && row != lastRow) {
            lastRow = row;
            uniform = uniformTexels(row + src.x * 4, src.w);
        }
        if (stretched && uniform)
            blendSpan(d, row + src.x * 4, nullptr, r.w, false, op.color);
        else
            blendSpan(d, row, columns_.data(), r.w, contiguous, op.color);
    }
}

}  // namespace engine
