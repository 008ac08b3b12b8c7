/*
 * Lays out, draws and drives UI widgets in a headless window and checks the resulting rects,
 * pixels, events and hit lists. A typical test builds a canvas and child nodes, injects mouse or
 * touch input, and calls `frame()` so that the input and any pending changes take effect before it
 * checks. Positions are given in pixels from the top left, while anchors, pivots and offsets count
 * upwards from the bottom, so a positive y offset lowers the expected top. Text scale, key lookup
 * and the disabled-sprite table are static state shared between tests, so the tests that set them
 * put them back at their end.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/RenderFixture.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/FillGeometry.hpp"
#include "platform/ui/FontLibrary.hpp"
#include "platform/ui/GrowWithText.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/PointerEventRelay.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/TextRasterizer.hpp"
#include "platform/ui/Toggle.hpp"
#include "platform/ui/UiLayout.hpp"
#include "platform/ui/VerticalLayout.hpp"

using namespace engine;

// 640 x 1136 window: one screen pixel per reference unit, so rects read directly.
class UiTest : public RenderFixture {
protected:
    // The resize comes after the base set-up, so 640 x 1136 is the size in force when a test body
    // starts. The expected numbers below depend on it: the window's centre is (320, 568).
    void SetUp() override {
        RenderFixture::SetUp();
        renderer.resize(640, 1136);
    }
    // A node whose rect can't be resolved gives four -1 values instead of dereferencing an empty
    // optional, so the comparison fails with readable numbers rather than crashing the run.
    static std::array<float, 4> rectOf(const SceneNode* n) {
        auto r = UiLayout::screenRectTopLeft(*n);
        return r ? *r : std::array<float, 4>{-1, -1, -1, -1};
    }
    // Besides being something to draw, the image gives its node a graphic for the hit test to
    // find. That is why tests put one on buttons, sliders and scroll views that only need to
    // receive input.
    Image* image(SceneNode* n, Color c = Color::white()) {
        auto* i = n->addComponent<Image>();
        i->color = c;
        return i;
    }
    // Press at one top-left point, release at another, a frame each; with the mouse or a finger.
    void pressRelease(Vec2 down, Vec2 up, bool touch = false) {
        // The same finger id, 4, must run through all three phases so that they count as one
        // touch. The move and the lift land in a single frame, so a slide from one button to
        // another arrives as a jump, and a further frame without new input follows.
        if (touch) {
            Input::injectTouch(4, TouchPhase::Began, down.x, down.y);
            frame();
            Input::injectTouch(4, TouchPhase::Moved, up.x, up.y);
            Input::injectTouch(4, TouchPhase::Ended, up.x, up.y);
            frame();
            frame();
            return;
        }
        // Press and release are put in separate frames, so widgets get to see the button held down
        // before it goes up again.
        Input::injectMouseDown(down.x, down.y);
        frame();
        Input::injectMouseUp(up.x, up.y);
        frame();
    }
};

TEST_F(UiTest, RectsResolveFromAnchorsPivotsAndParents) {
    SceneNode* canvas = screenCanvas();
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, pos, size;
        std::array<float, 4> want;  // top-left x, y, w, h
    };
    // Take the bottom-right case: the anchor is the canvas corner, so the pivot sits at x 640 - 80
    // = 560 and 120 above the bottom, which is y 1016 from the top. With the pivot at the rect's
    // own bottom-right corner, its left is 560 - 110 = 450 and its top 1016 - 110 = 906. When
    // anchors stretch, the size is added to the parent's: 640 - 40 = 600 wide.
    const Case cases[] = {
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {270, 543, 100, 50}},
        {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-80, 120}, {110, 110}, {450, 906, 110, 110}},
        {"top-left, offset", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {60, 40}, {10, 20, 60, 40}},
        {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -100}, {20, 50, 600, 1036}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {0, 0, 640, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneNode* n = canvas->createChild(c.name);
        auto& rt = n->rectTransform();
        rt.anchorMin = c.anchorMin, rt.anchorMax = c.anchorMax, rt.pivot = c.pivot;
        rt.anchoredPosition = c.pos, rt.sizeDelta = c.size;
        auto got = rectOf(n);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.want[i], 0.01f) << i;
    }
    // A child resolves inside its parent, scaled with it.
    SceneNode* panel = uiChild(canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {200, 200});
    // Halving the 200-unit panel leaves it 100 px wide, with its top-right corner at (370, 518).
    // The 40-unit child shrinks to 20 px and is centred on that corner, so it starts at (360,
    // 508).
    panel->localScale = {0.5f, 0.5f, 1};
    SceneNode* corner = uiChild(panel, "Corner", {1, 1}, {0, 0}, {40, 40});
    auto got = rectOf(corner);
    EXPECT_NEAR(got[0], 320 + 50 - 10, 0.01f);
    EXPECT_NEAR(got[1], 568 - 50 - 10, 0.01f);
    EXPECT_NEAR(got[2], 20, 0.01f);
}

TEST_F(UiTest, AWideWindowLaysTheCanvasOutInThePlayColumnAndOnlyBackdropsCoverIt) {
    renderer.resize(1600, 568);  // half scale: the column is 320 px wide, from x 640
    SceneNode* canvas = screenCanvas();
    // With anchors at both corners, the size is what gets added to the parent's size. Zero covers
    // the parent exactly, and -40 leaves 20 units, here 10 px, free on each side.
    auto stretch = [](SceneNode* parent, const char* name, Vec2 size) {
        SceneNode* n = parent->createChild(name);
        n->rectTransform().anchorMin = {0, 0};
        n->rectTransform().anchorMax = {1, 1};
        n->rectTransform().sizeDelta = size;
        return n;
    };
    // Only an unbroken chain of full stretches reaches the window's edges. `Inner` does, being a
    // full stretch inside a full stretch, but `Margin` has a non-zero size and falls back to the
    // column, and `Skip` is placed against the column although its parent covers the window.
    SceneNode* backdrop = stretch(canvas, "Backdrop", {0, 0});
    SceneNode* inner = stretch(backdrop, "Inner", {0, 0});
    SceneNode* margin = stretch(backdrop, "Margin", {-40, -40});
    SceneNode* skip = uiChild(inner, "Skip", {1, 1}, {-20, -20}, {80, 40});
    SceneNode* loose = uiChild(canvas, "Loose", {0, 0}, {0, 0}, {40, 40});
    struct Case {
        const SceneNode* node;
        std::array<float, 4> want;  // top-left x, y, w, h
    } cases[] = {
        {backdrop, {0, 0, 1600, 568}},          // the whole window
        {inner, {0, 0, 1600, 568}},             // a backdrop in a backdrop
        {margin, {650, 10, 300, 548}},          // in the column, less its margins
        {skip, {960 - 10 - 20, 0, 40, 20}},     // off the column's top-right corner
        {loose, {640 - 10, 568 - 10, 20, 20}},  // the column's bottom-left corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node->name);
        auto got = rectOf(c.node);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.want[i], 0.01f) << i;
    }
    // A window as narrow as the layout or narrower has no column apart from itself.
    renderer.resize(320, 1136);
    // At 320 px the width decides the scale, 320 / 640 = 0.5, and the column is the window itself.
    // `Skip` is therefore centred 10 px in from the right edge at 310 and, being 40 px wide,
    // starts at 290.
    EXPECT_NEAR(rectOf(skip)[0], 320 - 10 - 20, 0.01f);
}

// A node with a landscape shape takes it on the whole window while the window is landscape, and
// its phone shape in the column otherwise, switching as the window is resized; what code moves
// in one shape stays in that shape.
TEST_F(UiTest, ALandscapeShapeIsLaidOutOnTheWholeWindowOnlyWhileTheWindowIsLandscape) {
    SceneNode* canvas = screenCanvas();
    SceneNode* pill = uiChild(canvas, "Pill", {0.5f, 1}, {0, -50}, {100, 40});
    // Starting from a copy of the phone shape keeps its 100 x 40 size, so only the anchors, pivot
    // and offset differ. At half scale that gives 50 x 20 px, placed 10 px from the window's left
    // and top.
    RectShape wide = *pill->rect;
    wide.anchorMin = wide.anchorMax = wide.pivot = {0, 1};
    wide.anchoredPosition = {20, -20};
    pill->rect->landscape = wide;
    renderer.resize(1600, 568);                                       // half scale
    EXPECT_EQ(rectOf(pill), (std::array<float, 4>{10, 10, 50, 20}));  // top-left of the window
    // The position is in layout units, so 40 of them move the pill 20 px at half scale, from x 10
    // to x 30.
    pill->localPosition.x += 40;                                      // a tween, in landscape
    EXPECT_NEAR(rectOf(pill)[0], 30, 0.01f);
    renderer.resize(640, 1136);
    EXPECT_EQ(rectOf(pill), (std::array<float, 4>{270, 30, 100, 40}));  // the phone's place
    // The phone shape's own offset is read directly, to show that the landscape move was not
    // written into it as well.
    EXPECT_EQ(pill->rect->anchoredPosition, (Vec2{0, -50}));
    renderer.resize(1600, 568);
    EXPECT_NEAR(rectOf(pill)[0], 30, 0.01f);  // the move stayed with the landscape shape
}

TEST_F(UiTest, LocalPositionFollowsTheRectAndMovingItMovesTheRect) {
    SceneNode* canvas = screenCanvas();
    SceneNode* top = uiChild(canvas, "Top", {0.5f, 1}, {0, -100}, {100, 100});
    // A frame has to pass before the position is read, so that the layout has been worked out from
    // the anchors set above.
    frame();
    // The pivot relative to the canvas centre: 568 up to the top edge, then 100 down.
    EXPECT_NEAR(top->localPosition.y, 468, 0.01f);
    // A tween or fit manager writes localPosition; the rect follows.
    top->localPosition.y += 50;
    // The pivot was 100 below the top edge, and half the height of 100 lies above it, so the
    // rect's top was at 50. Moving up by 50 brings it to 0 and turns the offset of -100 into -50.
    EXPECT_NEAR(rectOf(top)[1], 0, 0.01f);  // was 50
    EXPECT_NEAR(top->rect->anchoredPosition.y, -50, 0.01f);
}

TEST_F(UiTest, FilledImagesKeepTheFilledShareOfTheirRect) {
    // The box is centred on the origin with y pointing up, so -50 is its bottom edge. The radial
    // cases can then be read as quadrants around (0, 0).
    const Rect box{-50, -50, 100, 100};
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Rect bounds;  // of the visible part
    };
    // Origin 1 fills from the right or the top: 30 % of 100 from the right starts at 50 - 30 = 20.
    // The eighth from the right is the triangle (0, 0), (50, 0), (50, -50), whose area of 1250 is
    // 0.125 of 10000, although its bounds are a whole quarter of the box.
    const Case cases[] = {
        {FillMethod::Horizontal, 0, 0.3f, {-50, -50, 30, 100}},
        {FillMethod::Horizontal, 1, 0.3f, {20, -50, 30, 100}},
        {FillMethod::Vertical, 0, 0.75f, {-50, -50, 100, 75}},
        {FillMethod::Vertical, 1, 0.75f, {-50, -25, 100, 75}},
        {FillMethod::Radial360, 2, 0.25f, {0, 0, 50, 50}},      // from the top, clockwise: top-right quarter
        {FillMethod::Radial360, 0, 0.5f, {-50, -50, 50, 100}},  // from the bottom: the left half
        {FillMethod::Radial360, 1, 0.125f, {0, -50, 50, 50}},   // from the right: an eighth below it
        {FillMethod::Radial360, 2, 1.0f, {-50, -50, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.method) * 100 + c.origin * 10);
        FillGeometry g = FillGeometry::build(box, c.method, c.origin, c.amount);
        // Area and bounds are checked together because neither is enough alone. The right area
        // could lie in the wrong place, and an eighth and a quarter of a circle can have the same
        // bounds.
        EXPECT_NEAR(g.area(), c.amount * box.w * box.h, 0.5f);
        // The limits start far outside the box on the wrong side, so the first vertex replaces
        // them all. If no triangles came back they would stay there and the checks below would
        // fail.
        float x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (auto& v : g.triangles) {
            x0 = std::min(x0, v.pos.x), y0 = std::min(y0, v.pos.y);
            x1 = std::max(x1, v.pos.x), y1 = std::max(y1, v.pos.y);
        }
        EXPECT_NEAR(x0, c.bounds.x, 0.01f);
        EXPECT_NEAR(y0, c.bounds.y, 0.01f);
        EXPECT_NEAR(x1, c.bounds.xMax(), 0.01f);
        EXPECT_NEAR(y1, c.bounds.yMax(), 0.01f);
    }
    // Nothing filled means no triangles at all, rather than a flat sliver. It is tested apart from
    // the table because an empty list has no bounds to compare.
    EXPECT_TRUE(FillGeometry::build(box, FillMethod::Radial360, 0, 0).triangles.empty());
}

TEST_F(UiTest, FilledImageDrawsOnlyItsShare) {
    SceneNode* canvas = screenCanvas();
    auto* bar = image(uiChild(canvas, "Bar", {0.5f, 0.5f}, {0, 0}, {200, 40}), rgb(255, 0, 0));
    bar->type = ImageType::Filled;
    // The bar runs from x 220 to 420, so a quarter of it ends at 270: x 230 is inside and x 300 is
    // outside. Method and origin keep their defaults, which are thereby pinned to filling from the
    // left.
    bar->fillAmount = 0.25f;
    frame();
    expectPixel(230, 568, rgb(255, 0, 0));  // the first quarter, from the left
    expectPixel(300, 568, rgb(0, 0, 0));    // no camera: the window is black elsewhere
}

TEST_F(UiTest, UnchangedTextIsNotRasterisedAgain) {
    SceneNode* canvas = screenCanvas();
    auto* label = uiChild(canvas, "Label", {0.5f, 0.5f}, {0, 0}, {400, 80})->addComponent<Text>();
    label->text = "1,234 gold";
    frame();
    // The counter belongs to the class, not to this label, so other texts may already have raised
    // it. Taking the value after the first frame leaves only later rasterisations to be counted.
    const uint64_t first = Text::rasterizations();
    struct Step {
        const char* name;
        std::function<void()> change;
        int more;
    };
    // The steps build on each other and their order matters. A new colour costs nothing while the
    // text is plain, but costs a raster once the outline step has run, because the colour is then
    // part of the cached picture.
    const Step steps[] = {
        {"nothing changed", [] {}, 0},
        {"alpha fades without a new raster", [&] { label->color.a = 0.5f; }, 0},
        {"plain colour is a tint", [&] { label->color = rgb(74, 46, 20); }, 0},
        {"new string", [&] { label->text = "1,235 gold"; }, 1},
        {"new size", [&] { label->fontSize = 40; }, 1},
        {"outlined colour is baked", [&] { label->outline = true; }, 1},
        {"outlined colour changes", [&] { label->color = rgb(255, 255, 255); }, 1},
    };
    uint64_t expected = first;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        // Two frames follow each change, so a text that was rasterised again on every frame would
        // raise the count by two and be caught.
        frame();
        frame();
        expected += static_cast<uint64_t>(s.more);
        EXPECT_EQ(Text::rasterizations(), expected);
    }
}

TEST_F(UiTest, EveryLanguageRendersWithTheFallbackFace) {
    const char* samples[] = {"Merge the dogs!", "ワンちゃんを合体", "강아지를 합쳐요", "合并小狗",
                             "合併小狗"};
    TextStyle style;
    style.pixelSize = 32;
    for (const char* s : samples) {
        SCOPED_TRACE(s);
        SDL_Surface* surf = TextRasterizer::rasterize(s, style);
        ASSERT_NE(surf, nullptr);
        // Covered pixels: a face without the glyphs would draw empty boxes or nothing.
        int inked = 0;
        // SDL requires some surfaces to be locked before their pixels are touched. Rows are
        // stepped by `pitch`, which may be larger than the width in bytes, and the top byte of
        // each 32-bit pixel is taken as its alpha, so the count relies on a surface format laid
        // out that way.
        SDL_LockSurface(surf);
        for (int y = 0; y < surf->h; ++y)
            for (int x = 0; x < surf->w; ++x)
                if ((reinterpret_cast<Uint32*>(static_cast<Uint8*>(surf->pixels) + y * surf->pitch)[x] >>
                     24) > 128)
                    ++inked;
        SDL_UnlockSurface(surf);
        EXPECT_GT(inked, 150);
        EXPECT_GT(surf->w, 100);
        // The rasteriser hands the surface over to its caller, so it is freed on each pass through
        // the samples.
        SDL_FreeSurface(surf);
    }
    // Wrapping breaks between CJK characters, which have no spaces.
    style.wrapWidth = 80;
    // One and a half times the height of a single character can only be exceeded by a second line.
    // At 32 px a glyph, a width of 80 holds about two characters, so both samples have to wrap.
    EXPECT_GT(TextRasterizer::measure("강아지를 합쳐요 합쳐요", style).y,
              TextRasterizer::measure("강", style).y * 1.5f);
    EXPECT_GT(TextRasterizer::measure("ワンちゃんを合体", style).y,
              TextRasterizer::measure("ワ", style).y * 1.5f);
}

TEST_F(UiTest, TextsShrinkToTheirRectThenEndInAnEllipsis) {
    SceneNode* canvas = screenCanvas();
    struct Case {
        const char* name;
        const char* text;
        Vec2 size;
        bool wrap;
        bool shrinks;
        bool overflow;
    };
    // The flags are independent: `shrinks` means the size drops below 32, and `overflow` means
    // that even the smallest allowed size was not enough and the text was shortened. The German
    // cases are there for their long words and the Japanese one for having no spaces.
    for (const Case& c : {
             Case{"fits as it is", "Shop", {300, 60}, true, false, false},
             {"too wide on one line shrinks", "Einstellungen", {150, 60}, false, true, false},
             {"wraps, then shrinks to fit the height",
              "Tippe auf den Korb, um ihn zu öffnen!",
              {260, 70},
              true,
              true,
              false},
             // A word is never split to fit: the long word shrinks instead.
             {"a long word shrinks rather than splits",
              "Geschwindigkeitsbooster",
              {280, 90},
              true,
              true,
              false},
             {"too long even at the floor",
              "Ein sehr langer Text, der niemals in dieses Feld passt",
              {120, 30},
              true,
              true,
              true},
             {"CJK wraps between characters", "ワンちゃんを全部集めよう！", {200, 70}, true, true, false},
         }) {
        SCOPED_TRACE(c.name);
        SceneNode* n = uiChild(canvas, c.name, {0.5f, 0.5f}, {0, 0}, {c.size.x, c.size.y});
        auto* t = n->addComponent<Text>();
        t->text = c.text;
        t->fontSize = 32;
        t->wrap = c.wrap;
        std::optional<Text::Fit> fit = t->fit();
        ASSERT_TRUE(fit);
        EXPECT_EQ(fit->overflow, c.overflow);
        EXPECT_EQ(fit->pixelSize < 32, c.shrinks);
        // 60 % of 32 is 19.2, so a whole pixel size of 19 is the lowest one accepted here.
        EXPECT_GE(fit->pixelSize, 19);  // the floor: 60 % of the size
        EXPECT_EQ(fit->shown != c.text, c.overflow);
        if (c.overflow) {
            // The ellipsis takes three bytes in UTF-8, so comparing the last three bytes of the
            // string compares exactly that one character.
            EXPECT_EQ(fit->shown.substr(fit->shown.size() - 3), "\u2026");
        }
        // What is shown, at the size it shrank to, lies inside the rect.
        TextStyle style;
        style.pixelSize = fit->pixelSize;
        // A width of -1 turns wrapping off. The style has to match the wrap setting of the text
        // itself, or the measurement would describe a different layout from the one that was
        // fitted.
        style.wrapWidth = c.wrap ? static_cast<int>(c.size.x) : -1;
        // The flag starts as true, so the check below passes only if `measure` really writes false
        // to it.
        bool cut = true;
        Vec2 m = TextRasterizer::measure(fit->shown, style, &cut);
        EXPECT_FALSE(cut);
        EXPECT_LE(m.x, c.size.x + 0.5f);
        EXPECT_LE(m.y, c.size.y + 0.5f);
        // It shrank no more than it had to: a pixel larger no longer fits.
        if (c.shrinks && !c.overflow) {
            // This catches a fit that is too cautious. Being cut counts as not fitting, just like
            // being too wide or too high. Overflowing texts are left out, since they stop at the
            // floor and show a shortened string.
            style.pixelSize = fit->pixelSize + 1;
            m = TextRasterizer::measure(fit->shown, style, &cut);
            EXPECT_TRUE(cut || m.x > c.size.x + 0.5f || m.y > c.size.y + 0.5f) << fit->pixelSize;
        }
        nlohmann::json dump;
        t->inspect(dump);
        EXPECT_EQ(dump["overflow"], c.overflow);
        // The dump carries `overflow` in both cases but adds `shown` only when it differs from the
        // full text, so a reader of the dump can take a missing key to mean that nothing was
        // shortened.
        EXPECT_EQ(dump.contains("shown"), c.overflow);
    }
}

TEST_F(UiTest, RectsGrowWithTheTextSizeByTheirShareAndAListStacksThemGrown) {
    SceneNode* canvas = screenCanvas();
    SceneNode* list = uiChild(canvas, "List", {0.5f, 1}, {0, 0}, {400, 0});
    list->rect->pivot = {0.5f, 1};
    list->addComponent<VerticalLayout>();
    SceneNode* row = uiChild(list, "Row", {0.5f, 0.5f}, {0, 0}, {400, 100});
    row->addComponent<GrowWithText>();  // grows in height only, by default
    SceneNode* label = uiChild(row, "Label", {0.5f, 0.5f}, {0, 20}, {200, 40});
    auto* grow = label->addComponent<GrowWithText>();
    // These are shares of the extra scale, for each axis. At 1.5 the extra is 0.5, so half a share
    // widens 200 by a quarter to 250, while a full share takes the height from 40 to 60 and the
    // upward offset from 20 to 30.
    grow->size = {0.5f, 1};
    grow->move = {0, 1};
    auto expect = [&](SceneNode* n, std::array<float, 4> want) {
        auto got = rectOf(n);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 0.01f) << n->name << " " << i;
    };
    struct Step {
        float scale;
        std::array<float, 4> row, label;
    };
    // At 1.5 the row's centre is 75 px down, the label's is 30 above it at 45, and half of its 60
    // px height puts its top at 15. The last step goes back to 1 to show that growth is worked out
    // from the designed size and does not pile up.
    for (const Step& st : {Step{1.0f, {120, 0, 400, 100}, {220, 10, 200, 40}},
                           Step{1.5f, {120, 0, 400, 150}, {195, 15, 250, 60}},
                           Step{1.0f, {120, 0, 400, 100}, {220, 10, 200, 40}}}) {
        SCOPED_TRACE(st.scale);
        Text::setUserScale(st.scale);
        expect(row, st.row);
        expect(label, st.label);
        EXPECT_NEAR(list->rect->sizeDelta.y, st.row[3], 0.01f);  // the list holds the grown row
    }
    // A size set by code is the new designed one; a move by code stays a move.
    Text::setUserScale(1.5f);
    // The result is dropped on purpose. Resolving the rect once at 1.5 means the two edits below
    // land on a rect that has already grown, which is the situation being tested.
    rectOf(label);
    label->rect->sizeDelta.x = 300;
    label->localPosition.x += 10;
    // The new width of 300 grows by the same quarter to 375, half of which is 187.5. The move of
    // 10 is added as it is, because the label's share for sideways movement is 0.
    expect(label, {320 - 187.5f + 10, 15, 375, 60});
    // Returning to 1 checks that 300 was kept as the designed width, and also leaves the static
    // scale as other tests expect it.
    Text::setUserScale(1);
    expect(label, {320 - 150 + 10, 10, 300, 40});
}

TEST_F(UiTest, AKeyedTextFollowsTheTableUntilCodeSetsItsOwnText) {
    std::string language = "de";
    // The lambda holds the local `language` by reference, so changing that variable switches the
    // table without a new lookup being set. Labels don't notice by themselves, though: `applyKey`
    // has to be called after each switch.
    Text::setLookup([&](std::string_view key) -> std::optional<std::string> {
        if (key != "HELLO") return std::nullopt;
        return language == "de" ? "Hallo" : "Bonjour";
    });
    auto* t = uiChild(screenCanvas(), "Label", {0.5f, 0.5f}, {0, 0}, {200, 60})->addComponent<Text>();
    t->key = "HELLO";
    t->applyKey();
    EXPECT_EQ(t->text, "Hallo");
    language = "fr";
    t->applyKey();
    EXPECT_EQ(t->text, "Bonjour");
    t->text = "Level 3";  // a screen filled it in
    t->applyKey();
    // The key is still set and still has a translation, yet applying it again must not overwrite
    // what code has written.
    EXPECT_EQ(t->text, "Level 3");
    // The lookup is static and refers to a local variable of this test, so it must be removed
    // before that variable goes out of scope.
    Text::setLookup(nullptr);
}

TEST_F(UiTest, LatinAccentsDrawInTheRoundedFaceAndOtherSignsFallBackOneByOne) {
    FontLibrary& fonts = FontLibrary::instance();
    for (char32_t c : {U'é', U'ß', U'ñ', U'ã', U'ç', U'È', U'ü', U'…'})
        EXPECT_EQ(fonts.faceFor(c, 32), FontLibrary::Latin);
    // The star shows that the choice goes by which face has the glyph rather than by script, as it
    // is neither Latin nor CJK writing.
    for (char32_t c : {U'ワ', U'강', U'★'}) EXPECT_EQ(fonts.faceFor(c, 32), FontLibrary::Cjk);
    // One text mixing both: each glyph takes its own face and the whole line is inked.
    TextStyle style;
    style.pixelSize = 32;
    EXPECT_GT(TextRasterizer::measure("Größe ★ Ação", style).x,
              TextRasterizer::measure("Größe Ação", style).x);
}

TEST_F(UiTest, AClickIsAPressAndReleaseOnTheSameInteractableButton) {
    SceneNode* canvas = screenCanvas();
    SceneNode* a = uiChild(canvas, "A", {0.5f, 0.5f}, {-150, 0}, {200, 100});
    SceneNode* b = uiChild(canvas, "B", {0.5f, 0.5f}, {150, 0}, {200, 100});
    image(a), image(b);
    auto* btnA = a->addComponent<Button>();
    auto* btnB = b->addComponent<Button>();
    int clicksA = 0, clicksB = 0;
    btnA->onClick.addListener([&] { ++clicksA; });
    btnB->onClick.addListener([&] { ++clicksB; });
    // A spans x 70 to 270 and B spans 370 to 570, so the first two points are their centres. The
    // third lies in the gap between them and far above both.
    const Vec2 onA{170, 568}, onB{470, 568}, nowhere{320, 100};
    struct Case {
        const char* name;
        Vec2 down, up;
        bool aInteractable;
        int wantA, wantB;
        bool touch = false;
    };
    const Case cases[] = {
        {"press and release on A", onA, onA, true, 1, 0},
        {"press on A, release on B", onA, onB, true, 0, 0},
        {"press on A, release outside", onA, nowhere, true, 0, 0},
        {"press on B, release on B", onB, onB, true, 0, 1},
        {"disabled A ignores the click", onA, onA, false, 0, 0},
        {"a finger taps A", onA, onA, true, 1, 0, true},
        {"a finger slides from A to B", onA, onB, true, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The listeners stay attached through all cases, so the counts have to start from zero
        // each time. The buttons are reused as well, which means a press left over from one case
        // would show up in the next.
        clicksA = clicksB = 0;
        btnA->interactable = c.aInteractable;
        pressRelease(c.down, c.up, c.touch);
        EXPECT_EQ(clicksA, c.wantA);
        EXPECT_EQ(clicksB, c.wantB);
    }
}

TEST_F(UiTest, PressedAndDisabledButtonsTintTheirGraphic) {
    SceneNode* canvas = screenCanvas();
    SceneNode* n = uiChild(canvas, "Button", {0.5f, 0.5f}, {0, 0}, {200, 100});
    Image* img = image(n, rgb(92, 196, 92));
    auto* btn = n->addComponent<Button>();
    frame();
    EXPECT_EQ(img->stateTint(), btn->normalColor);
    Input::injectMouseDown(320, 568);
    // The button is still held during this frame. Had the release been injected too, the pressed
    // tint could not be seen on its own.
    frame();
    EXPECT_EQ(img->stateTint(), btn->pressedColor);
    Input::injectMouseUp(320, 568);
    frame();
    btn->interactable = false;
    frame();
    EXPECT_EQ(img->stateTint(), btn->disabledColor);
    EXPECT_EQ(img->color, rgb(92, 196, 92));  // the look is a tint over the colour, not a new colour
}

TEST_F(UiTest, ADisabledButtonWearsItsGreySpriteAndGivesItsOwnBack) {
    // The table maps a normal sprite to its disabled one and is shared by all selectables, which
    // is why it is cleared again at the end.
    Selectable::disabledSprites = {{"Sprites/UI/button_orange", "Sprites/UI/button_grey"}};
    SceneNode* canvas = screenCanvas();
    SceneNode* n = uiChild(canvas, "Button", {0.5f, 0.5f}, {0, 0}, {200, 100});
    Image* img = image(n);
    img->sprite = "Sprites/UI/button_orange";
    auto* btn = n->addComponent<Button>();
    btn->interactable = false;
    frame();
    EXPECT_EQ(img->sprite, "Sprites/UI/button_grey");
    EXPECT_EQ(img->stateTint(), Color::white());  // grey already: no pale tint on top
    btn->interactable = true;
    frame();
    EXPECT_EQ(img->sprite, "Sprites/UI/button_orange");

    // A sprite the screen set while disabled stays when the button is enabled again.
    btn->interactable = false;
    // This frame lets the button swap in grey before the screen sets green. Without it the swap
    // would never have happened, and the case would not test whether the remembered orange is
    // wrongly put back.
    frame();
    img->sprite = "Sprites/UI/button_green";
    btn->interactable = true;
    frame();
    EXPECT_EQ(img->sprite, "Sprites/UI/button_green");
    Selectable::disabledSprites.clear();
}

TEST_F(UiTest, RaycastAllListsEveryGraphicUnderThePointTopMostFirst) {
    SceneNode* back = screenCanvas(0);
    SceneNode* front = screenCanvas(5);
    SceneNode* panel = uiChild(back, "Panel", {0.5f, 0.5f}, {0, 0}, {400, 400});
    SceneNode* ticker = uiChild(panel, "Ticker", {0.5f, 0.5f}, {0, 0}, {300, 60});
    SceneNode* label = uiChild(ticker, "Label", {0.5f, 0.5f}, {0, 0}, {300, 60});
    SceneNode* popup = uiChild(front, "Popup", {0.5f, 0.5f}, {0, 0}, {100, 100});
    SceneNode* hidden = uiChild(front, "Hidden", {0.5f, 0.5f}, {0, 0}, {100, 100});
    SceneNode* deco = uiChild(back, "Deco", {0.5f, 0.5f}, {0, 0}, {100, 100});
    ticker->tag = "Ticker";
    panel->tag = "NoUI";
    // All five images lie under the centre point, so whatever is missing from the result was left
    // out by a rule and not by its position: `Hidden` is inactive and `Deco` is no raycast target.
    image(panel), image(ticker), image(popup), image(hidden), image(deco);
    label->addComponent<Text>()->text = "news";
    hidden->setActive(false);
    deco->getComponent<Image>()->raycastTarget = false;

    auto hits = UiLayout::raycastAll(Screen::fromTopLeft({320, 568}));
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.node->name + (h.node->tag.empty() ? "" : "#" + h.node->tag));
    // The canvas with order 5 comes before the one with order 0, and within a canvas children come
    // before their parents, since they are drawn over them.
    EXPECT_EQ(names, (std::vector<std::string>{"Popup", "Label", "Ticker#Ticker", "Panel#NoUI"}));

    // At x 500 only the panel is left, as it reaches to 520 while the ticker ends at 470 and the
    // popup at 370.
    hits = UiLayout::raycastAll(Screen::fromTopLeft({320 + 180, 568}));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].node, panel);
    EXPECT_TRUE(UiLayout::raycastAll(Screen::fromTopLeft({10, 10})).empty());
}

TEST_F(UiTest, SliderFollowsTheDragAndToggleFlipsOnClick) {
    SceneNode* canvas = screenCanvas();
    SceneNode* s = uiChild(canvas, "Slider", {0.5f, 0.5f}, {0, 0}, {400, 40});
    image(s);
    SceneNode* fill = uiChild(s, "Fill", {0, 0}, {0, 0}, {0, 0});
    image(fill, rgb(92, 196, 92));
    auto* slider = s->addComponent<Slider>();
    slider->fillRect = fill;
    slider->minValue = 0;
    slider->maxValue = 10;
    std::vector<float> seen;
    slider->onValueChanged.addListener([&](float v) { seen.push_back(v); });
    // The track runs from x 120 to 520. A press 100 px along it is 100 / 400 of the range 0 to 10,
    // so the value jumps to 2.5 without any drag.
    Input::injectMouseDown(120 + 100, 568);  // a quarter along the track
    frame();
    EXPECT_NEAR(slider->value(), 2.5f, 0.05f);
    Input::injectMouseMove(120 + 300, 568);
    frame();
    EXPECT_NEAR(slider->value(), 7.5f, 0.05f);
    Input::injectMouseMove(900, 568);  // past the end: clamped
    frame();
    Input::injectMouseUp(900, 568);
    frame();
    EXPECT_FLOAT_EQ(slider->value(), 10);
    // The press and the two moves each change the value once. The release happens at the same
    // clamped place and must not report again.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_NEAR(rectOf(fill)[2], 400, 0.01f);

    // The offset of 300 points up, which puts the toggle's centre at 568 - 300 = 268 from the top,
    // clear of the slider.
    SceneNode* t = uiChild(canvas, "Toggle", {0.5f, 0.5f}, {0, 300}, {80, 80});
    image(t);
    SceneNode* check = uiChild(t, "Check", {0.5f, 0.5f}, {0, 0}, {60, 60});
    Image* checkImg = image(check);
    auto* toggle = t->addComponent<Toggle>();
    toggle->graphic = checkImg;
    std::vector<bool> flips;
    toggle->onValueChanged.addListener([&](bool on) { flips.push_back(on); });
    pressRelease({320, 268}, {320, 268});
    pressRelease({320, 268}, {320, 268});
    // The first flip reports false because a new toggle starts switched on.
    EXPECT_EQ(flips, (std::vector<bool>{false, true}));
    toggle->setIsOn(false, false);
    // The mark is hidden through the alpha of its tint, and no frame runs in between, so the
    // change has to be visible as soon as `setIsOn` returns.
    EXPECT_EQ(checkImg->stateTint().a, 0);
}

TEST_F(UiTest, ScrollListDragsClampsClipsAndCancelsTheButtonUnderTheFinger) {
    SceneNode* canvas = screenCanvas();
    SceneNode* view = uiChild(canvas, "Scroll", {0.5f, 0.5f}, {0, 0}, {300, 300});
    image(view, rgb(255, 246, 227));
    SceneNode* content = view->createChild("Content");
    auto& crt = content->rectTransform();
    // Anchored along the top edge with the pivot there too, the content takes its width from the
    // view and grows downwards. Its height of 0 is only a start, as the layout sets it from the
    // rows.
    crt.anchorMin = {0, 1}, crt.anchorMax = {1, 1}, crt.pivot = {0.5f, 1}, crt.sizeDelta = {0, 0};
    auto* layout = content->addComponent<VerticalLayout>();
    layout->spacing = 10;
    layout->padding = {10, 10, 10, 10};
    int clicks = 0;
    for (int i = 0; i < 10; ++i) {
        SceneNode* row = uiChild(content, "Row" + std::to_string(i), {0, 1}, {0, 0}, {0, 90});
        image(row, rgb(74, 163, 223));
        row->addComponent<Button>()->onClick.addListener([&] { ++clicks; });
    }
    auto* scroll = view->addComponent<ScrollRect>();
    scroll->content = content;
    // Without inertia the list stops where the pointer stops, so the drag below can be compared
    // with an exact distance.
    scroll->inertia = false;
    frame();
    // 10 rows of 90 with 10 between and 10 of padding: 1010 tall; the first row under the top.
    EXPECT_NEAR(crt.sizeDelta.y, 1010, 0.01f);
    auto row0 = rectOf(content->child(0));
    EXPECT_NEAR(row0[0], 180, 0.01f);
    EXPECT_NEAR(row0[1], 428, 0.01f);
    EXPECT_NEAR(row0[2], 280, 0.01f);

    // Drag up by 200 px, starting on a row's button: the list scrolls and nothing is clicked.
    Input::injectMouseDown(320, 600);
    frame();
    // Ten moves of 20 px, a frame each, make up the 200 px. The list must follow by the full
    // distance, so nothing may be lost to the threshold that tells a drag from a click.
    for (int y = 580; y >= 400; y -= 20) {
        Input::injectMouseMove(320, static_cast<float>(y));
        frame();
    }
    Input::injectMouseUp(320, 400);
    frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(rectOf(content->child(0))[1], 428 - 200, 0.01f);

    // Past the end it stops with the last row at the bottom of the view.
    Input::injectMouseMove(320, 600);
    // Of the 1010 px of content 300 are visible, leaving 710 to scroll, of which 200 are done. The
    // wheel is turned repeatedly to run into the end, and the pointer was first moved back over
    // the view, since it had ended above its top at y 418.
    for (int i = 0; i < 5; ++i) {
        Input::injectWheel(0, -10);
        frame();
    }
    auto last = rectOf(content->child(9));
    EXPECT_NEAR(last[1] + last[3] + 10, 568 + 150, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4);

    // Rows scrolled out of the view are clipped from the hit test too.
    EXPECT_TRUE(UiLayout::raycastAll(Screen::fromTopLeft({320, 600})).size() >= 2);
    // At the end of the list, Row6 spans y 318 to 408, so it does lie under this point. It must
    // not be hit because the view starts only at 418.
    auto above = UiLayout::raycastAll(Screen::fromTopLeft({320, 400}));
    EXPECT_TRUE(above.empty());

    // A flick keeps the list gliding after the finger lifts, slower each frame, until it stops.
    scroll->inertia = true;
    // 1 is the top of the list and 0 its end. Starting from the top leaves the flick the whole
    // list to glide through, so it is not stopped early by the clamp.
    scroll->setVerticalNormalizedPosition(1);
    Input::injectMouseDown(320, 700);
    frame();
    for (int y = 680; y >= 620; y -= 20) {
        Input::injectMouseMove(320, static_cast<float>(y));
        frame();
    }
    Input::injectMouseUp(320, 620);
    frame();
    // The tops of the first row in three frames running give two distances. Both must be positive,
    // as the list moves up, and the second may not be larger than the first, apart from a small
    // allowance for rounding.
    float a = rectOf(content->child(0))[1];
    frame();
    float b = rectOf(content->child(0))[1];
    frame();
    float c = rectOf(content->child(0))[1];
    EXPECT_GT(a - b, 0);
    EXPECT_GT(b - c, 0);
    EXPECT_LT(b - c, a - b + 0.01f);
    for (int i = 0; i < 240; ++i) frame();
    EXPECT_NEAR(scroll->velocity.length(), 0, 1.01f);
    scroll->setVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-3);

    // A tap without movement still clicks.
    pressRelease({320, 600}, {320, 600});
    // The counter was never reset, so a single click here also proves that neither the drag nor
    // the flick above had triggered a row's button.
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, RelayReportsEnterDownUpClickAndExit) {
    SceneNode* canvas = screenCanvas();
    SceneNode* n = uiChild(canvas, "Hold", {0.5f, 0.5f}, {0, 0}, {100, 100});
    image(n);
    auto* relay = n->addComponent<PointerEventRelay>();
    std::vector<std::string> log;
    relay->onPointerEnter.addListener([&] { log.push_back("enter"); });
    relay->onPointerExit.addListener([&] { log.push_back("exit"); });
    relay->onPointerDown.addListener([&] { log.push_back("down"); });
    relay->onPointerUp.addListener([&] { log.push_back("up"); });
    relay->onPointerClick.addListener([&] { log.push_back("click"); });
    // The pointer is brought over the node before the press, so that entering is logged first and
    // by itself. The press and release at the same spot must then not log a second enter.
    Input::injectMouseMove(320, 568);
    frame();
    pressRelease({320, 568}, {320, 568});
    Input::injectMouseMove(10, 10);
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
}

TEST_F(UiTest, WorldCanvasSitsOnItsNodeAndIsHitThroughTheMainCamera) {
    SceneNode* camNode = scene.createRoot("MainCamera");
    camNode->tag = "MainCamera";
    camNode->localPosition = {0, 0, -10};
    // The orthographic size is half the visible height: 2 x 5.68 = 11.36 units over 1136 px.
    // Together with the popup's scale of 0.01, one unit of its layout comes out as one pixel.
    camNode->addComponent<Camera>()->orthographicSize = 5.68f;  // 100 px per unit at 1136 px
    SceneNode* popup = scene.createRoot("GoldPopup");
    popup->localPosition = {1, 1, 0};
    popup->localScale = {0.01f, 0.01f, 1};
    popup->rectTransform().sizeDelta = {100, 50};
    popup->addComponent<Canvas>()->renderMode = CanvasRenderMode::World;
    SceneNode* label = uiChild(popup, "Amount", {0.5f, 0.5f}, {0, 0}, {100, 50});
    label->addComponent<Text>()->text = "+120";
    auto r = rectOf(label);
    // One world unit right and up from the centre puts the popup at (420, 468), and half of its
    // 100 x 50 size puts the top-left corner at (370, 443).
    EXPECT_NEAR(r[0], 320 + 100 - 50, 0.01f);
    EXPECT_NEAR(r[1], 568 - 100 - 25, 0.01f);
    EXPECT_NEAR(r[2], 100, 0.01f);
    auto hits = UiLayout::raycastAll(Screen::fromTopLeft({420, 468}));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].node, label);
}

TEST_F(UiTest, SlicedImageKeepsItsCornersAndStretchesTheCentre) {
    // 30 x 30: a 10 px red frame around a green centre.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 30, 30, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_Rect inner{10, 10, 10, 10};
    SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    IMG_SavePNG(s, (assets_ / "Sprites" / "frame.png").string().c_str());
    SDL_FreeSurface(s);

    SceneNode* canvas = screenCanvas();
    struct Case {
        ImageType type;
        Color at15;  // 15 px in from the left edge, on the middle row
    };
    // The panel is 200 px wide and starts at x 220. Sliced keeps the left border at 10 px, so 15
    // px in is already green. Simple stretches 30 px to 200, which widens the border to about 67
    // px, so the same point is still red.
    for (Case c : {Case{ImageType::Sliced, rgb(0, 255, 0)}, Case{ImageType::Simple, rgb(255, 0, 0)}}) {
        SceneNode* n = uiChild(canvas, "Panel", {0.5f, 0.5f}, {0, 0}, {200, 100});
        Image* img = image(n);
        img->sprite = "Sprites/frame";
        img->type = c.type;
        img->border = {10, 10, 10, 10};
        frame();
        expectPixel(220 + 5, 568, rgb(255, 0, 0));
        expectPixel(220 + 15, 568, c.at15);
        expectPixel(320, 568 - 45, rgb(255, 0, 0));
        // Both cases place their panel at the same spot, so the first has to go before the second
        // is drawn and read.
        n->destroy();
    }
}

// The hit test keeps its list of canvases between frames: a canvas shown, hidden, added or
// destroyed since must count at once.
TEST_F(UiTest, RaycastSeesCanvasesAddedShownHiddenAndDestroyedBetweenFrames) {
    auto names = [] {
        std::vector<std::string> out;
        for (auto& h : UiLayout::raycastAll(Screen::fromTopLeft({320, 568}))) out.push_back(h.node->name);
        return out;
    };
    SceneNode* back = screenCanvas(0);
    image(uiChild(back, "Back", {0.5f, 0.5f}, {0, 0}, {200, 200}));
    frame();
    EXPECT_EQ(names(), (std::vector<std::string>{"Back"}));

    SceneNode* front = screenCanvas(5);
    image(uiChild(front, "Front", {0.5f, 0.5f}, {0, 0}, {100, 100}));
    // No frame has run since the second canvas was added, so a list kept from the last frame would
    // still lack it.
    EXPECT_EQ(names(), (std::vector<std::string>{"Front", "Back"}));
    frame();
    front->setActive(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"Back"}));
    front->setActive(true);
    front->getComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"Back"}));
    front->getComponent<Canvas>()->setEnabled(true);
    EXPECT_EQ(names(), (std::vector<std::string>{"Front", "Back"}));
    back->destroy();
    // Destroying a node is completed by the frame, unlike hiding or disabling, which are checked
    // above without one.
    frame();
    EXPECT_EQ(names(), (std::vector<std::string>{"Front"}));
}

TEST_F(UiTest, RaycastFollowsANodesGraphicsAsTheyChangeBetweenCalls) {
    SceneNode* canvas = screenCanvas();
    SceneNode* card = uiChild(canvas, "Card", {0.5f, 0.5f}, {0, 0}, {200, 200});
    Image* face = image(card);
    auto hits = [] {
        std::vector<Graphic*> out;
        for (auto& h : UiLayout::raycastAll(Screen::fromTopLeft({320, 568}))) out.push_back(h.graphic);
        return out;
    };
    frame();
    EXPECT_EQ(hits(), (std::vector<Graphic*>{face}));
    auto* label = card->addComponent<Text>();
    // Two graphics on one node are both reported, the one added later first, as it is drawn on
    // top.
    EXPECT_EQ(hits(), (std::vector<Graphic*>{label, face}));
    face->setEnabled(false);
    EXPECT_EQ(hits(), (std::vector<Graphic*>{label}));
    // Not a tree change: read on every call.
    label->raycastTarget = false;
    EXPECT_TRUE(hits().empty());
    label->raycastTarget = true;
    label->destroy();
    // The image is still disabled at this point, so the list is empty only if the destroyed text
    // is left out at once, before a frame has cleared it away.
    EXPECT_TRUE(hits().empty());
    face->setEnabled(true);
    frame();
    EXPECT_EQ(hits(), (std::vector<Graphic*>{face}));
}

TEST_F(UiTest, ScrollViewClipsOnlyWhileItsScrollRectIsEnabled) {
    SceneNode* canvas = screenCanvas();
    SceneNode* view = uiChild(canvas, "View", {0.5f, 0.5f}, {0, 0}, {100, 100});
    SceneNode* content = uiChild(view, "Content", {0.5f, 0.5f}, {0, 0}, {300, 300});
    image(content);
    auto* scroll = view->addComponent<ScrollRect>();
    scroll->content = content;
    scroll->inertia = false;
    frame();
    // 120 px right of the centre: inside the content, outside the view.
    auto hitsOutside = [] { return UiLayout::raycastAll(Screen::fromTopLeft({440, 568})).size(); };
    EXPECT_EQ(hitsOutside(), 0u);
    scroll->setEnabled(false);
    EXPECT_EQ(hitsOutside(), 1u);
    // Enabling it again shows that the clip follows the current state and is not lost once it has
    // been switched off.
    scroll->setEnabled(true);
    EXPECT_EQ(hitsOutside(), 0u);
}
