#include "platform/ui/Text.hpp"

#include <nlohmann/json.hpp>

#include <cmath>

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/render/DrawContext.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/TextureCache.hpp"
#include "platform/ui/TextRasterizer.hpp"
#include "platform/ui/UiFrame.hpp"

namespace engine {

namespace {
constexpr const char* kAnchorNames[] = {"upper-left",  "upper-center",  "upper-right",
                                        "middle-left", "middle-center", "middle-right",
                                        "lower-left",  "lower-center",  "lower-right"};

void parseAlignment(Text& t, const Json& v, LoadContext& ctx) {
    std::string s;
    if (!layout_detail::readScalar(v, s)) return ctx.fail("expected an alignment such as \"middle-center\"");
    for (int i = 0; i < 9; ++i)
        if (s == kAnchorNames[i]) {
            t.alignment = static_cast<TextAnchor>(i);
            return;
        }
    ctx.fail("unknown alignment '" + s + "'");
}

const bool registered =
    ComponentRegistry::instance()
        .add<Text>("Text")
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field<Color>("color", &Text::color)
        .field<bool>("raycastTarget", &Text::raycastTarget)
        .field("alignment", std::function<void(Text&, const Json&, LoadContext&)>(parseAlignment))
        .field("wrap", &Text::wrap)
        .field("lineSpacing", &Text::lineSpacing)
        .field("bestFit", &Text::bestFit)
        .field("minSize", &Text::minSize)
        .field("outline", &Text::outline)
        .field("outlineColor", &Text::outlineColor)
        .field("outlineWidth", &Text::outlineWidth)
        .done();

HorizontalAlign horizontal(TextAnchor a) {
    int col = static_cast<int>(a) % 3;
    return col == 0 ? HorizontalAlign::Left : col == 1 ? HorizontalAlign::Center : HorizontalAlign::Right;
}

uint64_t g_rasterizations = 0;
}  // namespace

uint64_t Text::rasterizations() {
    return g_rasterizations;
}

Text::~Text() {
    releaseTexture();
    if (surface_) SDL_FreeSurface(surface_);
}

void Text::releaseTexture() {
    // A texture of a renderer that has since gone went with it.
    Renderer* r = Renderer::current();
    if (texture_ && r && r->generation() == textureGeneration_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
}

void Text::draw(DrawContext& ctx, const UiFrame& f) {
    Color c = drawColor();
    if (text.empty() || c.a <= 0) return;
    float scale = f.toScreen.scaleY();
    if (scale <= 0) return;
    TextStyle style;
    style.pixelSize = static_cast<int>(std::lround(static_cast<float>(fontSize) * scale));
    style.lineSpacing = lineSpacing;
    style.align = horizontal(alignment);
    style.wrapWidth = wrap ? static_cast<int>(std::floor(f.box.w * f.toScreen.scaleX())) : -1;
    if (outline) {
        style.outline = std::max(1, static_cast<int>(std::lround(outlineWidth * scale)));
        style.fill = {c.r, c.g, c.b, 1};
        style.outlineColor = outlineColor;
    }
    if (style.pixelSize < 1) return;

    // Everything that changes the pixels of the raster; alpha and a plain colour do not.
    std::string key = text;
    auto add = [&key](long v) {
        key += '|';
        key += std::to_string(v);
    };
    add(style.pixelSize);
    add(style.wrapWidth);
    add(static_cast<long>(style.align));
    add(std::lround(lineSpacing * 1000));
    add(bestFit ? minSize : -1);
    add(bestFit ? static_cast<long>(f.box.h * scale) : 0);
    if (outline) {
        add(style.outline);
        for (float v :
             {style.fill.r, style.fill.g, style.fill.b, outlineColor.r, outlineColor.g, outlineColor.b})
            add(std::lround(v * 255));
    }
    if (key != key_) {
        if (bestFit) {
            float maxH = f.box.h * scale, maxW = f.box.w * f.toScreen.scaleX();
            int lo = std::max(1, static_cast<int>(std::lround(static_cast<float>(minSize) * scale)));
            while (style.pixelSize > lo) {
                Vec2 m = TextRasterizer::measure(text, style);
                if (m.y <= maxH && (wrap || m.x <= maxW)) break;
                style.pixelSize = std::max(lo, style.pixelSize * 9 / 10);
            }
        }
        // Queued draws may still read the old texture's pixels.
        ctx.runQueued();
        releaseTexture();
        if (surface_) SDL_FreeSurface(surface_);
        surface_ = TextRasterizer::rasterize(text, style);
        ++g_rasterizations;
        key_ = std::move(key);
    }
    if (!surface_) return;
    if (!texture_ || textureGeneration_ != ctx.generation()) {
        if (textureGeneration_ == ctx.generation()) {
            ctx.runQueued();
            releaseTexture();
        }
        texture_ = TextureCache::upload(ctx.sdl(), surface_);
        textureGeneration_ = ctx.generation();
        if (!texture_) return;
    }
    float tw = static_cast<float>(surface_->w) / f.toScreen.scaleX(),
          th = static_cast<float>(surface_->h) / scale;
    int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    const Rect& b = f.box;
    float x = col == 0 ? b.x : col == 1 ? b.x + (b.w - tw) * 0.5f : b.xMax() - tw;
    float y = row == 0 ? b.yMax() - th : row == 1 ? b.y + (b.h - th) * 0.5f : b.y;
    Color tint = outline ? Color{1, 1, 1, c.a} : c;
    ctx.drawQuad(texture_, f.toScreen, {x, y, tw, th}, tint);
}

void Text::inspect(nlohmann::json& out) const {
    out["text"] = text;
    out["alpha"] = color.a;
}

}  // namespace engine
