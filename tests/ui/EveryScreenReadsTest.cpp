#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "master/StringMasterManager.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiLayout.hpp"
#include "support/ScreenTour.hpp"

namespace {

struct Case {
    std::string language;
    int width;
    int height;
    float textScale;
};

std::string nameOf(const Case& c) {
    std::string n = c.language + "_" + std::to_string(c.width) + "x" + std::to_string(c.height) + "_text" +
                    std::to_string(int(std::lround(c.textScale * 100)));
    for (char& ch : n)
        if (ch == '-') ch = '_';
    return n;
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << nameOf(c);
}

float luminance(const engine::Color& c) {
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float contrast(const engine::Color& a, const engine::Color& b) {
    float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::string px(const engine::Rect& r) {
    auto i = [](float v) { return std::to_string(int(std::lround(v))); };
    return "x " + i(r.x) + "–" + i(r.xMax()) + ", y " + i(r.y) + "–" + i(r.yMax());
}

std::string pathOf(const engine::SceneNode& n) {
    return n.parent() ? pathOf(*n.parent()) + "/" + n.name : "/" + n.name;
}

struct Shown {
    const engine::Text* text;
    std::string path;
    engine::Rect ink;   // where the glyphs land, less what a scroll view clips away
    engine::Rect seen;  // and within the window
    int pixelSize;
};

// A graphic as drawn: where it lands on screen, in draw order within its canvas.
struct Drawn {
    const engine::SceneNode* node;
    const engine::Canvas* canvas;
    engine::Graphic* graphic;
    engine::Rect bounds;
};

engine::Rect mapped(const engine::UiFrame& f, const engine::Rect& box) {
    engine::UiFrame g = f;
    g.box = box;
    return g.screenBounds();
}

// Every text a player can see on one screen, measured on what is drawn: where its glyphs land,
// how big they are and what they stand out against.
class EveryScreenReadsTest : public testing::TestWithParam<Case> {
protected:
    std::vector<std::string> faults;

    void look(GameHarness& game, const std::string& screen) {
        const Case& c = GetParam();
        if (const char* dir = std::getenv("SNOUTVILLE_SCREEN_SHOTS")) {
            std::string file = screen;
            for (char& ch : file)
                if (ch == ' ') ch = '-';
            game.engine().screenshot(std::string(dir) + "/" + nameOf(c) + "-" + file + ".png");
        }
        const engine::Rect window{0, 0, float(c.width), float(c.height)};
        std::vector<Shown> shown;
        std::vector<Drawn> drawn;
        std::function<void(engine::SceneNode&, const std::string&)> walk = [&](engine::SceneNode& n,
                                                                               const std::string& path) {
            if (!n.activeInHierarchy() || n.isDestroyed()) return;
            const std::string here = path + "/" + n.name;
            auto* t = n.getComponent<engine::Text>();
            if (auto f = engine::UiLayout::frame(n)) note(n, *f, drawn);
            if (t && t->enabled() && !t->text.empty() && t->drawColor().a >= 0.5f)
                if (auto f = engine::UiLayout::frame(n))
                    if (auto ink = t->drawnBounds()) {
                        engine::Rect seen = engine::Rect::intersect(*ink, window);
                        if (f->clip) seen = engine::Rect::intersect(seen, *f->clip);
                        if (seen.w > 0 && seen.h > 0 && !covered(game, n, seen)) {
                            engine::Rect kept = f->clip ? engine::Rect::intersect(*ink, *f->clip) : *ink;
                            shown.push_back({t, here, kept, seen, t->fit()->pixelSize});
                            checkPlace(screen, shown.back(), *f, window);
                        }
                    }
            for (auto& ch : n.children()) walk(*ch, here);
        };
        for (auto& r : game.scene().roots()) walk(*r, "");
        checkSizes(screen, shown);
        checkUncovered(game, screen, shown, drawn);
        checkContrast(game, screen, shown);
    }

    // Whether another screen lies over the text: the top-most thing the pointer would hit at
    // its middle is neither the text's own control nor a piece beside it.
    static bool covered(GameHarness& game, const engine::SceneNode& text, const engine::Rect& ink) {
        auto hits = engine::UiLayout::raycastAll(game.scene(), ink.center());
        if (hits.empty()) return false;
        const engine::SceneNode* top = hits.front().node;
        for (const engine::SceneNode* a = &text; a; a = a->parent())
            if (a == top) return false;
        for (const engine::SceneNode* a = top; a; a = a->parent())
            if (a == text.parent()) return false;
        return true;
    }

    // Every graphic of the node a player would see: a picture or a colour with some ink, or a
    // text with something to say.
    static void note(const engine::SceneNode& n, const engine::UiFrame& f, std::vector<Drawn>& drawn) {
        for (auto& c : n.components()) {
            auto* g = dynamic_cast<engine::Graphic*>(c.get());
            if (!g || !g->enabled() || g->isDestroyed() || g->drawColor().a < 0.1f) continue;
            std::optional<engine::Rect> at;
            if (auto* t = dynamic_cast<engine::Text*>(g)) {
                if (!t->text.empty()) at = t->drawnBounds();
            } else if (auto* i = dynamic_cast<engine::Image*>(g)) {
                at = mapped(f, i->drawBox(f.box));
            } else {
                at = f.screenBounds();
            }
            if (!at || at->w <= 0 || at->h <= 0) continue;
            if (f.clip) *at = engine::Rect::intersect(*at, *f.clip);
            drawn.push_back({&n, engine::UiLayout::canvasOf(n), g, *at});
        }
    }

    // No glyph meets another control, icon or badge of its screen, above it or beside it under it:
    // only what holds all of its glyphs (its background, or a layer over the whole text) may.
    // Measured on the drawn pixels: those the other graphic paints against those the glyphs paint.
    void checkUncovered(GameHarness& game, const std::string& screen, const std::vector<Shown>& shown,
                        const std::vector<Drawn>& drawn) {
        engine::Renderer* r = game.engine().renderer();
        if (!r) return;
        const int height = GetParam().height;
        auto holds = [](const engine::Rect& a, const engine::Rect& b) {
            return b.x >= a.x - 1 && b.xMax() <= a.xMax() + 1 && b.y >= a.y - 1 && b.yMax() <= a.yMax() + 1;
        };
        engine::Scene::setCurrent(&game.scene());
        for (size_t k = 0; k < shown.size(); ++k) {
            const Shown& s = shown[k];
            const engine::SceneNode* own = s.text->node();
            const engine::Canvas* canvas = engine::UiLayout::canvasOf(*own);
            for (size_t d = 0; d < drawn.size(); ++d) {
                const Drawn& o = drawn[d];
                if (o.node == own || o.canvas != canvas || stillOpen(*own, *o.node)) continue;
                // What holds the text, or a layer laid over all of it (a dim, an open list).
                if (holds(o.bounds, s.ink)) continue;
                bool above = false;
                for (const engine::SceneNode* a = own->parent(); a && !above; a = a->parent())
                    above = a == o.node;
                if (above) continue;
                engine::Rect near = engine::Rect::intersect(
                    s.ink, {o.bounds.x - 2, o.bounds.y - 2, o.bounds.w + 4, o.bounds.h + 4});
                if (near.w <= 0 || near.h <= 0) continue;
                if (int n = touching(*r, game, near, height, *s.text, *o.graphic); n >= 3) {
                    faults.push_back(screen + ": " + s.path + " \"" + s.text->text + "\" at " + px(s.ink) +
                                     " meets " + pathOf(*o.node) + " at " + px(o.bounds) + " (" +
                                     std::to_string(n) + " px)");
                    break;
                }
            }
        }
    }

    // Meetings known and not yet mended (the shop's buttons, the ad countdown, the rings behind a
    // new dog, the HUD's income, the booster bar over the fan): each leaves this list with its fix.
    static bool stillOpen(const engine::SceneNode& text, const engine::SceneNode& other) {
        static const std::vector<std::pair<std::string, std::string>> open = {
            {"ActionButton", "Price"}, {"ActionButton", "Label"},    {"ActionButton", "Coin"},
            {"Panel", "Count"},        {"Panel", "CountCaption"},    {"Panel", "Glow"},
            {"AnimalWrapper", "Glow"}, {"EarnBack", "SpawnBar"},     {"Window", "Scroll"},
            {"Node1", "RewardLabel"},  {"Caption", "SpeedUpButton"}, {"Panel", "LuckBar"}};
        const engine::SceneNode* parent = text.parent();
        if (!parent) return false;
        const engine::SceneNode* row = parent->parent();
        // The shop rows' video buttons; the dialogs' are mended.
        if (parent->name == "MovieButton" && other.name == "Image")
            return row && row->name.starts_with("Node");
        for (auto& [p, o] : open)
            if (parent->name == p && other.name == o) return true;
        return false;
    }

    // How many of the text's glyph pixels in `area` have a pixel the other graphic paints beside or
    // under them.
    static int touching(engine::Renderer& r, GameHarness& game, const engine::Rect& area, int height,
                        const engine::Text& text, engine::Graphic& other) {
        const int x0 = std::max(0, int(std::floor(area.x)) - 1), x1 = int(std::ceil(area.xMax())) + 1;
        const int y0 = std::max(0, height - int(std::ceil(area.yMax())) - 1),
                  y1 = height - int(std::floor(area.y)) + 1;
        const int w = x1 - x0, h = y1 - y0;
        if (w <= 0 || h <= 0) return 0;
        auto grab = [&] {
            r.render(game.scene());
            std::vector<engine::Color> out(size_t(w * h));
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    out[size_t(y * w + x)] = r.pixel(x0 + x, y0 + y).value_or(engine::Color{});
            return out;
        };
        auto differ = [](const engine::Color& a, const engine::Color& b) {
            return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.25f;
        };
        auto& t = const_cast<engine::Text&>(text);
        const float otherAlpha = other.color.a, textAlpha = t.color.a;
        // Each frame read after the same repaint, so only what changed differs.
        other.color.a = 0;
        const auto withoutOther = grab();
        t.color.a = 0;
        const auto neither = grab();
        other.color.a = otherAlpha;
        t.color.a = textAlpha;
        const auto all = grab();
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                size_t i = size_t(y * w + x);
                if (!differ(withoutOther[i], neither[i])) continue;  // no glyph here
                bool met = false;
                for (int dy = -1; dy <= 1 && !met; ++dy)
                    for (int dx = -1; dx <= 1 && !met; ++dx) {
                        int xx = x + dx, yy = y + dy;
                        if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
                        size_t j = size_t(yy * w + xx);
                        met = differ(all[j], withoutOther[j]);
                    }
                n += met;
            }
        return n;
    }

    // No glyph outside the control or picture that holds the text, nor outside the window.
    void checkPlace(const std::string& screen, const Shown& s, const engine::UiFrame& f,
                    const engine::Rect& window) {
        const engine::Rect& ink = s.ink;
        auto inside = [&](const engine::Rect& r) {
            return ink.x >= r.x - 1 && ink.xMax() <= r.xMax() + 1 && ink.y >= r.y - 1 &&
                   ink.yMax() <= r.yMax() + 1;
        };
        if (f.room && !inside(*f.room))
            faults.push_back(screen + ": " + s.path + " \"" + s.text->text + "\" draws at " + px(ink) +
                             ", outside what holds it, " + px(*f.room));
        else if (!inside(window))
            faults.push_back(screen + ": " + s.path + " \"" + s.text->text + "\" draws at " + px(ink) +
                             ", outside the window");
    }

    // Nothing under 12 px on a phone or a handheld; one size for the texts of one group: texts
    // of one role (name, size, colour, look and alignment as designed) in the children of one
    // parent: a column of labels, a row of buttons, the rows of a list.
    void checkSizes(const std::string& screen, const std::vector<Shown>& shown) {
        const Case& c = GetParam();
        const bool smallChecked = (c.width == 540 && c.height == 960) || (c.width == 1280 && c.height == 800);
        std::map<std::tuple<const engine::SceneNode*, std::string, int, std::string, bool, int>,
                 std::vector<const Shown*>>
            groups;
        for (const Shown& s : shown) {
            if (smallChecked && s.pixelSize < 12)
                faults.push_back(screen + ": " + s.path + " \"" + s.text->text + "\" is drawn " +
                                 std::to_string(s.pixelSize) + " px tall");
            const engine::SceneNode* parent = s.text->node()->parent();
            const engine::SceneNode* grand = parent ? parent->parent() : nullptr;
            if (!grand) continue;
            const engine::Color& k = s.text->color;
            std::string colour = std::to_string(int(k.r * 255)) + "," + std::to_string(int(k.g * 255)) + "," +
                                 std::to_string(int(k.b * 255));
            // A row's "UnlockedCaption" plays the part its neighbour's "TimeplayCaption" plays.
            std::string role = s.text->node()->name;
            if (role.starts_with(parent->name) && role.size() > parent->name.size())
                role = role.substr(parent->name.size());
            groups[{grand, role, s.text->fontSize, colour, s.text->outline, int(s.text->alignment)}]
                .push_back(&s);
        }
        for (auto& [key, members] : groups) {
            auto [lo, hi] = std::minmax_element(members.begin(), members.end(),
                                                [](auto* a, auto* b) { return a->pixelSize < b->pixelSize; });
            if ((*lo)->pixelSize != (*hi)->pixelSize)
                faults.push_back(screen + ": \"" + (*lo)->text->text + "\" (" + (*lo)->path + ") is " +
                                 std::to_string((*lo)->pixelSize) + " px beside \"" + (*hi)->text->text +
                                 "\" (" + (*hi)->path + ") at " + std::to_string((*hi)->pixelSize) + " px");
        }
    }

    // 4.5 : 1 against what is drawn behind the glyphs (an outlined text: against its outline).
    void checkContrast(GameHarness& game, const std::string& screen, const std::vector<Shown>& shown) {
        engine::Renderer* r = game.engine().renderer();
        if (!r) return;
        // The frame without its texts, to read what each one stands on.
        std::vector<std::pair<engine::Text*, float>> alphas;
        for (const Shown& s : shown) {
            auto* t = const_cast<engine::Text*>(s.text);
            alphas.push_back({t, t->color.a});
            t->color.a = 0;
        }
        engine::Scene::setCurrent(&game.scene());
        r->render(game.scene());
        for (auto& [t, a] : alphas) t->color.a = a;
        const int height = GetParam().height;
        for (const Shown& s : shown) {
            engine::Color fill = s.text->drawColor();
            float worst = 21;
            if (s.text->outline) {
                worst = contrast(fill, s.text->outlineColor);
            } else {
                std::vector<float> seen;
                for (float y = s.seen.y + 1; y < s.seen.yMax() - 1; y += 2)
                    for (float x = s.seen.x + 1; x < s.seen.xMax() - 1; x += 2)
                        if (auto back = r->pixel(int(x), height - 1 - int(y))) {
                            engine::Color over{fill.r * fill.a + back->r * (1 - fill.a),
                                               fill.g * fill.a + back->g * (1 - fill.a),
                                               fill.b * fill.a + back->b * (1 - fill.a), 1};
                            seen.push_back(contrast(over, *back));
                        }
                if (seen.empty()) continue;
                // Most of what lies behind: a corner of a neighbouring picture does not decide it.
                std::sort(seen.begin(), seen.end());
                worst = seen[seen.size() / 10];
            }
            if (worst < 4.5f) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%.1f", worst);
                faults.push_back(screen + ": " + s.path + " \"" + s.text->text + "\" stands out " + buf +
                                 " : 1 against what is behind it");
            }
        }
    }
};

TEST_P(EveryScreenReadsTest, EveryTextFitsIsBigEnoughAndStandsOut) {
    const Case& c = GetParam();
    ScreenTour::run({c.language, c.width, c.height, c.textScale},
                    [this](GameHarness& game, const std::string& screen) { look(game, screen); });
    for (const std::string& f : faults) ADD_FAILURE() << f;
}

std::vector<Case> cases() {
    std::vector<Case> out;
    for (const auto& l : StringMasterManager::languages()) {
        std::string code = l.code;
        if (code == "korean") code = "ko";
        if (code == "taiwan") code = "zh-hans";
        if (code == "china") code = "zh-hant";
        for (auto [w, h] : {std::pair{540, 960}, std::pair{400, 1000}, std::pair{1280, 800}})
            for (float scale : {1.0f, 1.5f}) out.push_back({code, w, h, scale});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryScreenReadsTest, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& i) { return nameOf(i.param); });

}  // namespace
