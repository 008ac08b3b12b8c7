#include "platform/render/SpriteRenderer.hpp"

#include <nlohmann/json.hpp>

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/DrawContext.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SortingLayer.hpp"
#include "platform/render/TextureCache.hpp"
#include "platform/scene/SceneNode.hpp"

namespace engine {

namespace {
void parseLayer(SpriteRenderer& s, const Json& v, LoadContext& ctx) {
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

Vec2 SpriteRenderer::drawSize() const {
    if (size) return *size;
    Renderer* r = Renderer::current();
    if (r && !sprite.empty() && pixelsPerUnit > 0) {
        if (auto px = r->textures().naturalSize(sprite)) return *px / pixelsPerUnit;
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
    SDL_Texture* tex = ctx.textures().get(sprite, m.scaleX() * sz.x, m.scaleY() * sz.y);
    if (!tex) return;
    ctx.drawQuad(tex, m, box, color, flipX, flipY);
}

void SpriteRenderer::inspect(nlohmann::json& out) const {
    out["sprite"] = sprite;
    out["alpha"] = color.a;
}

}  // namespace engine
