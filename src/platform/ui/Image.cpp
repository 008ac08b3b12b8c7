#include "platform/ui/Image.hpp"

#include <nlohmann/json.hpp>

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/render/DrawContext.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/TextureCache.hpp"
#include "platform/ui/UiFrame.hpp"

namespace engine {

namespace {
using Parser = std::function<void(Image&, const Json&, LoadContext&)>;

void parseType(Image& i, const Json& v, LoadContext& ctx) {
    std::string s;
    if (!layout_detail::readScalar(v, s)) return ctx.fail("expected \"simple\" or \"filled\"");
    if (s == "simple")
        i.type = ImageType::Simple;
    else if (s == "filled")
        i.type = ImageType::Filled;
    else
        ctx.fail("unknown image type '" + s + "'");
}

void parseMethod(Image& i, const Json& v, LoadContext& ctx) {
    std::string s;
    if (!layout_detail::readScalar(v, s)) return ctx.fail("expected a fill method");
    if (s == "horizontal")
        i.fillMethod = FillMethod::Horizontal;
    else if (s == "vertical")
        i.fillMethod = FillMethod::Vertical;
    else if (s == "radial360")
        i.fillMethod = FillMethod::Radial360;
    else
        ctx.fail("unknown fill method '" + s + "'");
}

const bool registered = ComponentRegistry::instance()
                            .add<Image>("Image")
                            .field("sprite", &Image::sprite)
                            .field<Color>("color", &Image::color)
                            .field<bool>("raycastTarget", &Image::raycastTarget)
                            .field("preserveAspect", &Image::preserveAspect)
                            .field("type", Parser(parseType))
                            .field("fillMethod", Parser(parseMethod))
                            .field("fillOrigin", &Image::fillOrigin)
                            .field("fillClockwise", &Image::fillClockwise)
                            .field("fillAmount", &Image::fillAmount)
                            .done();
}  // namespace

Rect Image::drawBox(const Rect& box) const {
    if (!preserveAspect || sprite.empty() || box.w <= 0 || box.h <= 0) return box;
    Renderer* r = Renderer::current();
    auto size = r ? r->textures().naturalSize(sprite) : std::nullopt;
    if (!size || size->x <= 0 || size->y <= 0) return box;
    float aspect = size->x / size->y;
    // Shrink the longer side and keep the pivot (the local origin) where it is.
    Rect out = box;
    if (box.w / box.h > aspect) {
        out.w = box.h * aspect;
        out.x = box.x + (box.w - out.w) * (-box.x / box.w);
    } else {
        out.h = box.w / aspect;
        out.y = box.y + (box.h - out.h) * (-box.y / box.h);
    }
    return out;
}

void Image::draw(DrawContext& ctx, const UiFrame& f) {
    Color c = drawColor();
    if (c.a <= 0) return;
    Rect box = drawBox(f.box);
    SDL_Texture* tex = nullptr;
    if (!sprite.empty()) {
        tex = ctx.textures().get(sprite, f.toScreen.scaleX() * box.w, f.toScreen.scaleY() * box.h);
        if (!tex) return;  // already logged by the cache
    }
    if (type == ImageType::Simple) {
        ctx.drawQuad(tex, f.toScreen, box, c);
        return;
    }
    FillGeometry g = FillGeometry::build(box, fillMethod, fillOrigin, fillAmount, fillClockwise);
    if (g.box)
        ctx.drawQuad(tex, f.toScreen, *g.box, c, false, false, *g.uv);
    else
        ctx.drawTriangles(tex, f.toScreen, g.triangles, c);
}

void Image::inspect(nlohmann::json& out) const {
    out["sprite"] = sprite;
    out["alpha"] = color.a;
    if (type == ImageType::Filled) out["fill"] = fillAmount;
}

}  // namespace engine
