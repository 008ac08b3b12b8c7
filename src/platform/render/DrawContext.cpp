#include "platform/render/DrawContext.hpp"

#include <cmath>

namespace engine {

namespace {
Uint8 byte(float v) {
    return static_cast<Uint8>(std::lround((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f));
}
}  // namespace

void DrawContext::drawQuad(SDL_Texture* tex, const Affine2D& m, const Rect& box, const Color& tint,
                           bool flipX, bool flipY, const Rect& src) {
    if (tint.a <= 0 || box.w == 0 || box.h == 0) return;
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
    if (!tex) {
        SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdl_, byte(tint.r), byte(tint.g), byte(tint.b), byte(tint.a));
        SDL_RenderFillRectF(sdl_, &dst);
        return;
    }
    SDL_SetTextureColorMod(tex, byte(tint.r), byte(tint.g), byte(tint.b));
    SDL_SetTextureAlphaMod(tex, byte(tint.a));
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    SDL_Rect srect{static_cast<int>(std::lround(src.x * tw)), static_cast<int>(std::lround(src.y * th)),
                   static_cast<int>(std::lround(src.w * tw)), static_cast<int>(std::lround(src.h * th))};
    if (srect.w <= 0 || srect.h <= 0) return;
    bool fullSrc = srect.x == 0 && srect.y == 0 && srect.w == tw && srect.h == th;
    if (mirrored) flipX = !flipX;
    if (axisAligned && !flipX && !flipY) {
        // Whole-pixel edges, so pieces that share an edge (sliced panels) leave no seam.
        float x0 = std::round(dst.x), y0 = std::round(dst.y);
        SDL_FRect snapped{x0, y0, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0};
        SDL_RenderCopyF(sdl_, tex, fullSrc ? nullptr : &srect, &snapped);
        return;
    }
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    // Screen space has y up and SDL y down, so a counter-clockwise angle turns clockwise there.
    double sdlAngle = -angle;
    if (mirrored) sdlAngle = -(angle + 180.0);
    SDL_RenderCopyExF(sdl_, tex, fullSrc ? nullptr : &srect, &dst, sdlAngle, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

void DrawContext::drawTriangles(SDL_Texture* tex, const Affine2D& m, const std::vector<TexVertex>& tris,
                                const Color& tint) {
    if (tint.a <= 0 || tris.size() < 3) return;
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
    SDL_RenderGeometry(sdl_, tex, v.data(), static_cast<int>(v.size()), nullptr, 0);
}

void DrawContext::pushClip(const Rect& r) {
    clips_.push_back(clips_.empty() ? r : Rect::intersect(clips_.back(), r));
    applyClip();
}

void DrawContext::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void DrawContext::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(sdl_, nullptr);
        return;
    }
    const Rect& r = clips_.back();
    int x0 = static_cast<int>(std::floor(r.x)), x1 = static_cast<int>(std::ceil(r.xMax()));
    int y0 = static_cast<int>(std::floor(screenH_ - r.yMax())),
        y1 = static_cast<int>(std::ceil(screenH_ - r.y));
    SDL_Rect c{x0, y0, x1 - x0 > 0 ? x1 - x0 : 0, y1 - y0 > 0 ? y1 - y0 : 0};
    if (c.w == 0 || c.h == 0) c = {-10, -10, 1, 1};  // an empty clip still has to hide everything
    SDL_RenderSetClipRect(sdl_, &c);
}

}  // namespace engine
