/*
 * Draws a sprite or a plain colour into the frame's box and registers the layout fields that
 * configure it. A sliced image tries the nine-cell path first and falls back to one stretched quad
 * when that path reports false. The other types fit the box to the sprite's proportions if asked,
 * fetch a texture for the size on screen, and draw either the whole box or its filled part. Size
 * queries and texture fetches share one cached lookup.
 */
#include "platform/ui/Image.hpp"

#include <cmath>

#include "platform/render/Screen.hpp"

#include <nlohmann/json.hpp>

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/render/DrawContext.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/TextureCache.hpp"
#include "platform/ui/UiFrame.hpp"

namespace engine {

namespace {
using Parser = std::function<void(Image&, const Json&, LoadContext&)>;

// A value that is not recognised is reported through the context and leaves the type as it was.
void parseType(Image& i, const Json& v, LoadContext& ctx) {
    std::string s;
    if (!layout_detail::readScalar(v, s)) return ctx.fail("expected \"simple\", \"sliced\" or \"filled\"");
    if (s == "simple")
        i.type = ImageType::Simple;
    else if (s == "sliced")
        i.type = ImageType::Sliced;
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

void parseBorder(Image& i, const Json& v, LoadContext& ctx) {
    float f = 0;
    if (layout_detail::readScalar(v, f)) {
        i.border = {f, f, f, f};
        return;
    }
    if (!v.is_array() || v.size() != 4) return ctx.fail("expected a number or [left, bottom, right, top]");
    // Read into a local array first, so a bad element leaves the old border whole.
    float b[4];
    for (size_t k = 0; k < 4; ++k)
        if (!layout_detail::readScalar(v[k], b[k])) return ctx.fail("expected numbers");
    i.border = {b[0], b[1], b[2], b[3]};
}

// Runs during static initialisation. The colour and raycast flag are inherited from Graphic, so
// their field types are spelled out.
const bool registered = ComponentRegistry::instance()
                            .add<Image>("Image")
                            .field("sprite", &Image::sprite)
                            .field<Color>("color", &Image::color)
                            .field<bool>("raycastTarget", &Image::raycastTarget)
                            .field("preserveAspect", &Image::preserveAspect)
                            .field("imageType", Parser(parseType))
                            .field("fillMethod", Parser(parseMethod))
                            .field("fillOrigin", &Image::fillOrigin)
                            .field("fillClockwise", &Image::fillClockwise)
                            .field("fillAmount", &Image::fillAmount)
                            .field("border", Parser(parseBorder))
                            .done();
}  // namespace

// Returns the box unchanged when there is no sprite, no area, no current renderer or no known
// natural size.
Rect Image::drawBox(const Rect& box) const {
    if (!preserveAspect || sprite.empty() || box.w <= 0 || box.h <= 0) return box;
    Renderer* r = Renderer::current();
    auto size = r ? r->textures().naturalSize(lookup_, sprite) : std::nullopt;
    if (!size || size->x <= 0 || size->y <= 0) return box;
    float aspect = size->x / size->y;
    // Shrink the longer side and keep the pivot (the local origin) where it is.
    Rect out = box;
    if (box.w / box.h > aspect) {
        out.w = box.h * aspect;
        // The pivot's share of the width is -x / w. A box at x -100, 200 wide and 50 high, with a
        // square sprite becomes 50 wide at x -25, so the origin stays in the middle.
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
    if (type == ImageType::Sliced && !sprite.empty() && drawSliced(ctx, f)) return;
    Rect box = drawBox(f.box);
    SDL_Texture* tex = nullptr;
    if (!sprite.empty()) {
        float w = f.toScreen.scaleX() * box.w, h = f.toScreen.scaleY() * box.h;
        // The whole pixels the quad covers, as the draw snaps its edges.
        Vec2 c = f.toScreen.apply(box.center());
        // Screen space here has its origin at the bottom, so the top edge is flipped against the
        // window height. The edges are rounded, not the size: a left of 10.4 and a width of 20.4
        // cover 31 - 10 = 21 pixels, where rounding the width alone gives 20.
        float top = static_cast<float>(Screen::height()) - c.y - h * 0.5f, left = c.x - w * 0.5f;
        tex = ctx.textures().get(lookup_, sprite, w, h,
                                 static_cast<int>(std::round(left + w) - std::round(left)),
                                 static_cast<int>(std::round(top + h) - std::round(top)));
        if (!tex) return;  // already logged by the cache
    }
    // A sliced image that fell back is drawn here like a simple one.
    if (type != ImageType::Filled) {
        ctx.drawQuad(tex, f.toScreen, box, c);
        return;
    }
    // Straight fills come back as a cut box with its matching uv, a radial fill as triangles.
    FillGeometry g = FillGeometry::build(box, fillMethod, fillOrigin, fillAmount, fillClockwise);
    if (g.box)
        ctx.drawQuad(tex, f.toScreen, *g.box, c, false, false, *g.uv);
    else
        ctx.drawTriangles(tex, f.toScreen, g.triangles, c);
}

// False means nothing was drawn and the caller should draw a plain quad. The full frame box is
// used, so preserveAspect has no effect on this path.
bool Image::drawSliced(DrawContext& ctx, const UiFrame& f) {
    auto nat = ctx.textures().naturalSize(lookup_, sprite);
    if (!nat || nat->x <= 0 || nat->y <= 0) return false;
    const Rect& box = f.box;
    // Rasterised at the scale it is shown, so the corners stay crisp.
    SDL_Texture* tex =
        ctx.textures().get(lookup_, sprite, nat->x * f.toScreen.scaleX(), nat->y * f.toScreen.scaleY());
    if (!tex) return false;
    float l = border.left, r = border.right, b = border.bottom, t = border.top;
    // A rect smaller than its corners shrinks them evenly.
    if (l + r > box.w && l + r > 0) {
        // Borders of 30 and 30 in a width of 40 become 20 each, leaving no middle column.
        float k = box.w / (l + r);
        l *= k, r *= k;
    }
    if (b + t > box.h && b + t > 0) {
        float k = box.h / (b + t);
        b *= k, t *= k;
    }
    const float xs[4] = {box.x, box.x + l, box.xMax() - r, box.xMax()};
    const float ys[4] = {box.y, box.y + b, box.yMax() - t, box.yMax()};
    // These use the border before shrinking, so a squeezed corner still shows its whole part of
    // the sprite. A left border of 20 in a sprite 100 wide cuts at 0.2.
    const float us[4] = {0, border.left / nat->x, 1 - border.right / nat->x, 1};
    const float vs[4] = {1, 1 - border.bottom / nat->y, border.top / nat->y, 0};  // v runs down the image
    Color c = drawColor();
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            // Rows go up the box while v falls, so the cell's upper edge holds the smaller v and
            // serves as the origin.
            Rect uv{us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]};
            // Skips cells without area, such as those of a zero border or a middle squeezed away.
            if (cell.w > 0 && cell.h > 0 && uv.w > 0 && uv.h > 0)
                ctx.drawQuad(tex, f.toScreen, cell, c, false, false, uv);
        }
    return true;
}

void Image::inspect(nlohmann::json& out) const {
    out["sprite"] = sprite;
    out["alpha"] = color.a;
    if (type == ImageType::Filled) out["fill"] = fillAmount;
}

}  // namespace engine
