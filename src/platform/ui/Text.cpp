#include "platform/ui/Text.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/DrawContext.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/Screen.hpp"
#include "platform/render/TextureCache.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/TextRasterizer.hpp"
#include "platform/ui/UiFrame.hpp"
#include "platform/ui/UiLayout.hpp"

namespace engine {

namespace {
// Must stay in the order of TextAnchor, as the index is cast to it. Rows of three also let the
// code split an anchor: lower-left is 6, so column 6 % 3 = 0 and row 6 / 3 = 2.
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

}  // namespace

// The layout's "text" and "key", in whichever order they load.
struct TextFields {
    static void text(Text& t, const Json& v, LoadContext& ctx) {
        if (!layout_detail::readScalar(v, t.text)) return ctx.fail("expected a text");
        t.keyedText_ = t.text;
        t.applyKey();
    }
    static void key(Text& t, const Json& v, LoadContext& ctx) {
        if (!layout_detail::readScalar(v, t.key)) return ctx.fail("expected a text key");
        t.applyKey();
    }
    // Listed at once, so that a member measured before any other is drawn knows its group.
    static void group(Text& t, const Json& v, LoadContext& ctx) {
        if (!layout_detail::readScalar(v, t.group)) return ctx.fail("expected a group name");
        t.joinGroup();
    }
};

namespace {
const bool registered =
    ComponentRegistry::instance()
        .add<Text>("Text")
        .field("text", std::function<void(Text&, const Json&, LoadContext&)>(TextFields::text))
        .field("key", std::function<void(Text&, const Json&, LoadContext&)>(TextFields::key))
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
        .field("group", std::function<void(Text&, const Json&, LoadContext&)>(TextFields::group))
        .done();

HorizontalAlign horizontal(TextAnchor a) {
    int col = static_cast<int>(a) % 3;
    return col == 0 ? HorizontalAlign::Left : col == 1 ? HorizontalAlign::Center : HorizontalAlign::Right;
}

uint64_t g_rasterizations = 0;

// A function-local static is built on first use, so it is ready even if called while other statics
// are being initialised.
std::function<std::optional<std::string>(std::string_view)>& lookupFn() {
    static std::function<std::optional<std::string>(std::string_view)> fn;
    return fn;
}

constexpr const char* kEllipsis = "\u2026";
}  // namespace

void Text::setLookup(std::function<std::optional<std::string>(std::string_view)> lookup) {
    lookupFn() = std::move(lookup);
}

// A text that differs from keyedText_ was set by code and stays. For an unknown key the present
// text remains, with a warning, and can still be replaced by a later lookup.
void Text::applyKey() {
    if (key.empty() || !lookupFn() || text != keyedText_) return;
    if (auto value = lookupFn()(key))
        text = std::move(*value);
    else
        log::warning("no text for key {}", key);
    keyedText_ = text;
}

uint64_t Text::rasterizations() {
    return g_rasterizations;
}

Text::~Text() {
    leaveGroup();
    releaseTexture();
    if (surface_) SDL_FreeSurface(surface_);
}

void Text::releaseTexture() {
    // A texture of a renderer that has since gone went with it.
    Renderer* r = Renderer::current();
    if (texture_ && r && r->generation() == textureGeneration_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
}

float Text::sizeScale() {
    if (!Screen::landscape() || Screen::height() <= 0) return userScale_;
    // 540 / 640 pixels per layout unit on the phone, height / 1136 here; a laptop or a handheld
    // is held further off than a phone, so a tenth larger again.
    const float phone = (540.0f / 640.0f) * 1136.0f / static_cast<float>(Screen::height());
    const float floor = std::clamp(phone * 1.1f, 1.0f, 1.5f);
    return std::max(userScale_, floor);
}

namespace {
TextStyle baseStyle(const Text& t, const UiFrame& f, Color c) {
    float scale = f.toScreen.scaleY();
    TextStyle style;
    style.pixelSize =
        static_cast<int>(std::lround(static_cast<float>(t.fontSize) * Text::sizeScale() * scale));
    style.lineSpacing = t.lineSpacing;
    style.align = horizontal(t.alignment);
    if (t.outline) {
        style.outline = std::max(1, static_cast<int>(std::lround(t.outlineWidth * scale)));
        style.fill = {c.r, c.g, c.b, 1};
        style.outlineColor = t.outlineColor;
    }
    // The outline takes room on both sides of every line.
    style.wrapWidth =
        t.wrap ? std::max(1, static_cast<int>(std::floor(f.box.w * f.toScreen.scaleX())) - 2 * style.outline)
               : -1;
    return style;
}
}  // namespace

namespace {
// Where a raster of tw x th layout units sits in its box, by the text's alignment.
Rect placed(const Rect& b, TextAnchor alignment, float tw, float th) {
    const int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    const float x = col == 0 ? b.x : col == 1 ? b.x + (b.w - tw) * 0.5f : b.xMax() - tw;
    const float y = row == 0 ? b.yMax() - th : row == 1 ? b.y + (b.h - th) * 0.5f : b.y;
    return {x, y, tw, th};
}
}  // namespace

namespace {
// The room a text's glyphs may take, in pixels, measured from where its alignment anchors
// them: its rect, narrowed to the control or panel that holds it. `outside`: the anchor itself
// lies outside the holder, so no size can keep the glyphs in.
struct Room {
    float w = 0, h = 0;
    bool outside = false;
};
Room roomOf(const Text& t, const UiFrame& f) {
    Room r{f.box.w * f.toScreen.scaleX(), f.box.h * f.toScreen.scaleY(), false};
    if (!f.room) return r;
    const Rect box = f.screenBounds();
    const Rect in = Rect::intersect(box, *f.room);
    if (in.w <= 0 || in.h <= 0) {
        r.outside = true;
        return r;
    }
    // side 0: anchored at the low edge, 1: centred, 2: anchored at the high edge.
    auto span = [&r](int side, float lo, float hi, float inLo, float inHi) {
        constexpr float kSlack = 0.5f;
        if (side == 0) {
            if (lo < inLo - kSlack) r.outside = true;
            return inHi - lo;
        }
        if (side == 2) {
            if (hi > inHi + kSlack) r.outside = true;
            return hi - inLo;
        }
        float c = (lo + hi) * 0.5f;
        return std::max(0.0f, 2 * std::min(c - inLo, inHi - c));
    };
    int col = static_cast<int>(t.alignment) % 3, row = static_cast<int>(t.alignment) / 3;
    r.w = span(col, box.x, box.xMax(), in.x, in.xMax());
    // Screen y grows upwards: an upper-aligned text hangs from the top edge.
    r.h = span(row == 0 ? 2 : row == 1 ? 1 : 0, box.y, box.yMax(), in.y, in.yMax());
    return r;
}

std::unordered_map<std::string, std::vector<Text*>>& groupTable() {
    static std::unordered_map<std::string, std::vector<Text*>> table;
    return table;
}
}  // namespace

Text::Fit Text::fitAlone(const UiFrame& f) const {
    Fit out = fitText(f, text);
    if (out.overflow) return out;
    for (const std::string& other : alsoShows)
        if (!other.empty() && other != text)
            out.pixelSize = std::min(out.pixelSize, fitText(f, other).pixelSize);
    return out;
}

Text::Fit Text::fitText(const UiFrame& f, const std::string& str) const {
    Fit out;
    out.shown = str;
    float scale = f.toScreen.scaleY();
    if (str.empty() || scale <= 0) return out;
    TextStyle style = baseStyle(*this, f, drawColor());
    const Room room = roomOf(*this, f);
    if (wrap) style.wrapWidth = std::max(1, static_cast<int>(std::floor(room.w)) - 2 * style.outline);
    out.wrapWidth = style.wrapWidth;
    out.pixelSize = style.pixelSize;
    out.overflow = room.outside;
    if (style.pixelSize < 1) return out;
    const float maxW = room.w + 0.5f, maxH = room.h + 0.5f;
    auto fits = [&](std::string_view s) {
        bool cut = false;
        Vec2 m = TextRasterizer::measure(s, style, &cut);
        return !cut && m.x <= maxW && m.y <= maxH;
    };
    float floorRef = bestFit ? static_cast<float>(minSize)
                             : std::max(static_cast<float>(minSize), 0.6f * static_cast<float>(fontSize));
    int lo = std::clamp(static_cast<int>(std::lround(floorRef * scale)), 1, style.pixelSize);
    if (fits(str)) return out;
    // The largest size that fits, found by halving: a text shrinks no more than it must.
    const int wanted = style.pixelSize;
    style.pixelSize = lo;
    if (fits(str)) {
        int a = lo, b = wanted - 1;  // a fits; wanted does not
        while (a < b) {
            style.pixelSize = (a + b + 1) / 2;
            if (fits(str))
                a = style.pixelSize;
            else
                b = style.pixelSize - 1;
        }
        style.pixelSize = a;
    } else {
        // At the floor: the longest start of the text that fits with an ellipsis.
        std::u32string cps = TextRasterizer::decode(str);
        auto cutAt = [&](size_t n) {
            while (n > 0 && (cps[n - 1] == U' ' || cps[n - 1] == U'\n')) --n;
            return TextRasterizer::encode(cps.substr(0, n)) + kEllipsis;
        };
        size_t a = 0, b = cps.size();
        while (a < b) {
            size_t mid = (a + b + 1) / 2;
            if (fits(cutAt(mid)))
                a = mid;
            else
                b = mid - 1;
        }
        out.shown = cutAt(a);
        out.overflow = true;
    }
    out.pixelSize = style.pixelSize;
    return out;
}

Text::Fit Text::fitAt(const UiFrame& f, int pixelSize) const {
    Fit out = fitAlone(f);
    // A text cut at its floor keeps its cut; one that fits fits smaller too.
    if (out.overflow || pixelSize >= out.pixelSize) return out;
    out.pixelSize = std::max(1, pixelSize);
    return out;
}

void Text::joinGroup() {
    if (joined_ == group) return;
    leaveGroup();
    if (group.empty()) return;
    groupTable()[group].push_back(this);
    joined_ = group;
}

void Text::leaveGroup() {
    if (joined_.empty()) return;
    auto it = groupTable().find(joined_);
    if (it != groupTable().end()) {
        std::erase(it->second, this);
        if (it->second.empty()) groupTable().erase(it);
    }
    joined_.clear();
}

std::vector<const Text*> Text::groupMembers(const std::string& group) {
    std::vector<const Text*> out;
    auto it = groupTable().find(group);
    if (it == groupTable().end()) return out;
    for (const Text* t : it->second)
        if (t->enabled() && !t->isDestroyed() && t->node() && t->node()->activeInHierarchy() &&
            !t->text.empty())
            out.push_back(t);
    return out;
}

Text::Fit Text::fit(const UiFrame& f) const {
    if (group.empty()) return fitAlone(f);
    // Out of the draw: every member laid out in its frame now.
    int size = fitAlone(f).pixelSize;
    for (const Text* m : groupMembers(group))
        if (m != this)
            if (auto mf = UiLayout::frame(*m->node())) size = std::min(size, m->fitAlone(*mf).pixelSize);
    return fitAt(f, size);
}

std::optional<Text::Fit> Text::fit() const {
    if (!node()) return std::nullopt;
    const_cast<Text*>(this)->joinGroup();
    auto f = UiLayout::frame(*node());
    if (!f) return std::nullopt;
    return fit(*f);
}

std::optional<Rect> Text::drawnBounds() const {
    if (!node() || text.empty()) return std::nullopt;
    auto f = UiLayout::frame(*node());
    if (!f) return std::nullopt;
    std::optional<Fit> laid = fit();
    if (!laid || laid->pixelSize < 1) return std::nullopt;
    TextStyle style = baseStyle(*this, *f, drawColor());
    style.pixelSize = laid->pixelSize;
    style.wrapWidth = laid->wrapWidth;
    SDL_Surface* s = TextRasterizer::rasterize(laid->shown, style);
    if (!s) return std::nullopt;
    // The inked pixels' bounds, in the raster's rows from the top.
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) > 24) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    }
    SDL_UnlockSurface(s);
    const int sw = s->w, sh = s->h;
    SDL_FreeSurface(s);
    if (x1 < 0) return std::nullopt;
    // Placed as draw places the raster, then mapped to the screen.
    const float sx = f->toScreen.scaleX(), sy = f->toScreen.scaleY();
    const float tw = static_cast<float>(sw) / sx, th = static_cast<float>(sh) / sy;
    const Rect at = placed(f->box, alignment, tw, th);
    UiFrame ink = *f;
    ink.box = {at.x + static_cast<float>(x0) / sx, at.y + static_cast<float>(sh - 1 - y1) / sy,
               static_cast<float>(x1 - x0 + 1) / sx, static_cast<float>(y1 - y0 + 1) / sy};
    return ink.screenBounds();
}

namespace {
// Everything that changes the pixels of the raster; alpha and a plain colour do not.
std::string rasterKeyOf(const Text& t, const UiFrame& f, const TextStyle& style) {
    std::string key = t.text;
    auto add = [&key](long v) {
        key += '|';
        key += std::to_string(v);
    };
    add(style.pixelSize);
    add(style.wrapWidth);
    add(std::lround(f.box.w * f.toScreen.scaleX()));
    add(std::lround(f.box.h * f.toScreen.scaleY()));
    add(static_cast<long>(style.align));
    add(std::lround(t.lineSpacing * 1000));
    add(t.bestFit ? t.minSize : -t.minSize);
    for (const std::string& other : t.alsoShows) key += '|' + other;
    const Room room = roomOf(t, f);
    add(std::lround(room.w));
    add(std::lround(room.h));
    add(room.outside);
    if (t.outline) {
        add(style.outline);
        for (float v :
             {style.fill.r, style.fill.g, style.fill.b, t.outlineColor.r, t.outlineColor.g, t.outlineColor.b})
            add(std::lround(v * 255));
    }
    return key;
}
}  // namespace

std::optional<Text::Fit> Text::groupFit(const UiFrame& f, std::string& key) {
    std::optional<Fit> laid;
    if (group.empty()) {
        if (!joined_.empty()) leaveGroup();
        return laid;
    }
    joinGroup();
    // The size alone is laid out again only when what it depends on changed; the group's size
    // comes from what each member needed when it was last drawn.
    if (key != needKey_) {
        laid = fitAlone(f);
        need_ = laid->pixelSize;
        needKey_ = key;
    }
    int size = need_;
    for (const Text* m : groupMembers(group))
        if (m != this && m->need_ > 0) size = std::min(size, m->need_);
    key += '|';
    key += std::to_string(size);
    if (key != rasterKey_) laid = fitAt(f, size);
    return laid;
}

void Text::draw(DrawContext& ctx, const UiFrame& f) {
    Color c = drawColor();
    if (text.empty() || c.a <= 0) return;
    float scale = f.toScreen.scaleY();
    if (scale <= 0) return;
    TextStyle style = baseStyle(*this, f, c);
    if (style.pixelSize < 1) return;

    std::string key = rasterKeyOf(*this, f, style);
    std::optional<Fit> laid = groupFit(f, key);
    if (key != rasterKey_) {
        if (!laid) laid = fit(f);
        style.pixelSize = laid->pixelSize;
        style.wrapWidth = laid->wrapWidth;
        // Draws of this frame may still read the old texture's pixels.
        if (texture_ && textureGeneration_ == ctx.generation()) ctx.retire(texture_);
        texture_ = nullptr;
        if (surface_) SDL_FreeSurface(surface_);
        surface_ = TextRasterizer::rasterize(laid->shown, style);
        ++g_rasterizations;
        rasterKey_ = std::move(key);
    }
    if (!surface_) return;
    if (!texture_ || textureGeneration_ != ctx.generation()) {
        if (texture_ && textureGeneration_ == ctx.generation()) ctx.retire(texture_);
        texture_ = nullptr;
        texture_ = TextureCache::upload(ctx.sdl(), surface_);
        textureGeneration_ = ctx.generation();
        if (!texture_) return;
    }
    const float tw = static_cast<float>(surface_->w) / f.toScreen.scaleX(),
                th = static_cast<float>(surface_->h) / scale;
    Color tint = outline ? Color{1, 1, 1, c.a} : c;
    ctx.drawQuad(texture_, f.toScreen, placed(f.box, alignment, tw, th), tint);
}

void Text::inspect(nlohmann::json& out) const {
    out["text"] = text;
    out["alpha"] = color.a;
    std::optional<Fit> laid = fit();
    // A text without a frame has no fit and is reported as not overflowing.
    out["overflow"] = laid && laid->overflow;
    if (laid && laid->shown != text) out["shown"] = laid->shown;
}

}  // namespace engine
