/*
 * Turns a node's sprite settings into one textured quad on the screen. Layout fields are parsed
 * into the component through a registration made at static initialisation. At draw time the world
 * size and the node's transform give a pixel size, which picks the texture to request. Very large
 * upright sprites first try a path that rasterises just their visible part, and fall back to the
 * whole image when it declines.
 */
#include "platform/render/SpriteRenderer.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/DrawContext.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Screen.hpp"
#include "platform/render/SortingLayer.hpp"
#include "platform/render/TextureCache.hpp"
#include "platform/scene/SceneNode.hpp"

namespace engine {

namespace {
void parseLayer(SpriteRenderer& s, const Json& v, LoadContext& ctx) {
    // The type test must come first, since get<std::string>() throws on a value that isn't a
    // string. On failure the previous layer name stays.
    if (!v.is_string() || !SortingLayer::exists(v.get<std::string>()))
        return ctx.fail("unknown sorting layer " + v.dump());
    s.sortingLayerName = v.get<std::string>();
}

void parseSize(SpriteRenderer& s, const Json& v, LoadContext& ctx) {
    Vec2 sz;
    if (!layout_detail::readScalar(v, sz)) return ctx.fail("expected [w, h]");
    s.size = sz;
}

const bool registered =
    ComponentRegistry::instance()
        .add<SpriteRenderer>("SpriteRenderer")
        .field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("sortingLayer", std::function<void(SpriteRenderer&, const Json&, LoadContext&)>(parseLayer))
        .field("sortingOrder", &SpriteRenderer::sortingOrder)
        .field("size", std::function<void(SpriteRenderer&, const Json&, LoadContext&)>(parseSize))
        .field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
        .done();
}  // namespace

int SpriteRenderer::sortingLayer() const {
    return SortingLayer::index(sortingLayerName);
}

// An explicit size wins. Otherwise pixels are divided by pixelsPerUnit, so a 200 x 100 image at
// 100 gives 2 x 1 units.
Vec2 SpriteRenderer::drawSize() const {
    if (size) return *size;
    Renderer* r = Renderer::current();
    if (r && !sprite.empty() && pixelsPerUnit > 0) {
        if (auto px = r->textures().naturalSize(lookup_, sprite)) return *px / pixelsPerUnit;
    }
    return {1, 1};
}

void SpriteRenderer::draw(DrawContext& ctx, const Camera& camera) const {
    if (sprite.empty() || color.a <= 0) return;
    const SceneNode* n = node();
    Vec2 sz = drawSize();
    Vec3 s = n->lossyScale();
    Affine2D m = camera.worldToScreen() * Affine2D::trs(n->position().xy(), n->rotationZ(), {s.x, s.y});
    Rect box{-sz.x * 0.5f, -sz.y * 0.5f, sz.x, sz.y};
    float drawW = m.scaleX() * sz.x, drawH = m.scaleY() * sz.y;
    if (drawPart(ctx, m, box, drawW, drawH)) return;
    // The whole pixels the quad covers, as the draw snaps its edges.
    Vec2 c = m.apply(box.center());
    float top = static_cast<float>(Screen::height()) - c.y - drawH * 0.5f, left = c.x - drawW * 0.5f;
    // Each edge is rounded before subtracting, because rounding the width alone can be a pixel
    // off: left 10.4 and width 20.3 give 31 - 10 = 21, not 20.
    int pw = static_cast<int>(std::round(left + drawW) - std::round(left));
    int ph = static_cast<int>(std::round(top + drawH) - std::round(top));
    SDL_Texture* tex = ctx.textures().get(lookup_, sprite, drawW, drawH, pw, ph);
    if (!tex) return;
    ctx.drawQuad(tex, m, box, color, flipX, flipY);
}

// Returns true when the sprite is fully dealt with, even if nothing was drawn; false sends draw()
// on to the whole-image path.
bool SpriteRenderer::drawPart(DrawContext& ctx, const Affine2D& m, const Rect& box, float drawW,
                              float drawH) const {
    // A backdrop far larger than the screen (a zoomed-in sea) is rasterised only where it shows.
    float screenW = static_cast<float>(Screen::width()), screenH = static_cast<float>(Screen::height());
    // On a 540 x 960 screen the sprite must cover more than 1,036,800 pixels to qualify.
    if (flipX || flipY || drawW * drawH <= 2 * screenW * screenH) return false;
    // Two opposite corners describe the quad only without rotation, skew or mirroring.
    if (std::fabs(m.b) > 1e-4f || std::fabs(m.c) > 1e-4f || m.a <= 0 || m.d <= 0) return false;
    Vec2 lo = m.apply({box.x, box.y}), hi = m.apply({box.xMax(), box.yMax()});
    float sw = hi.x - lo.x, sh = hi.y - lo.y;
    if (sw <= 0 || sh <= 0) return false;
    float vx0 = std::max(lo.x, 0.0f), vx1 = std::min(hi.x, screenW);
    float vy0 = std::max(lo.y, 0.0f), vy1 = std::min(hi.y, screenH);
    if (vx1 <= vx0 || vy1 <= vy0) return true;  // nothing of it shows
    // uv with v running down the image, so its top is the screen's higher y.
    Rect want{(vx0 - lo.x) / sw, (hi.y - vy1) / sh, (vx1 - vx0) / sw, (vy1 - vy0) / sh};
    Rect got;
    SDL_Texture* tex = ctx.textures().getPart(lookup_, sprite, drawW, drawH, want, got, lo.x, screenH - hi.y);
    if (!tex) return false;
    // Built from the part returned, not the part requested, so quad and texture agree. V is
    // flipped back: with box y from -5 to 5, got.y 0.25 and got.h 0.5 give y from -2.5 to 2.5.
    Rect part{box.x + got.x * box.w, box.yMax() - got.yMax() * box.h, got.w * box.w, got.h * box.h};
    ctx.drawQuad(tex, m, part, color);
    return true;
}

void SpriteRenderer::inspect(nlohmann::json& out) const {
    out["sprite"] = sprite;
    out["alpha"] = color.a;
}

}  // namespace engine
