// The headless renderer blends quads into its surface itself; these pin its pixels to SDL's
// blend and check the sprite cache's shortcuts (sizes read from the SVG tag, backdrops far
// larger than the screen rasterised only where they show).
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/RenderFixture.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextureCache.hpp"
#include "platform/ui/Image.hpp"

using namespace engine;

class SoftwareDrawTest : public RenderFixture {
protected:
    Camera* camera() {
        auto* n = scene.createRoot("Camera");
        n->tag = "MainCamera";
        n->localPosition = {0, 0, -10};
        auto* c = n->addComponent<Camera>();
        c->orthographicSize = 4.8f;  // 100 px per world unit
        c->backgroundColor = rgb(40, 120, 200);
        return c;
    }
    SpriteRenderer* sprite(const std::string& name, Vec3 pos) {
        auto* n = scene.createRoot(name);
        n->localPosition = pos;
        auto* r = n->addComponent<SpriteRenderer>();
        r->sprite = "Sprites/" + name;
        return r;
    }
    void svg(const std::string& name, const std::string& text) {
        std::ofstream(assets_ / "Sprites" / (name + ".svg")) << text;
    }
};

TEST_F(SoftwareDrawTest, TintsAlphaFlipsAndFillsBlendAsSdlDoes) {
    camera();
    sprite("red", {-1, 2, 0})->color = {1, 1, 1, 0.5f};
    sprite("green", {1, 2, 0})->color = {1, 0.5f, 1, 1};
    sprite("blue", {-1, -2, 0})->flipX = true;
    sprite("red", {2.9f, 0, 0});  // half off the right edge
    auto* canvas = screenCanvas();
    auto* veil = uiChild(canvas, "Veil", {0.5f, 0.5f}, {200, 0}, {100, 100});
    veil->addComponent<Image>()->color = {0, 0, 0, 0.25f};
    frame();
    struct Case {
        int x, y;
        Color want;
    };
    const Case cases[] = {
        {170, 280, rgb(148, 60, 100)},                   // half red over the background
        {370, 280, rgb(0, 128, 0)},                      // green with its green halved
        {170, 680, rgb(0, 0, 255)},                      // mirrored, still drawn
        {535, 480, rgb(255, 0, 0)},                      // the part inside the window
        {270 + 200 * 540 / 640, 480, rgb(30, 90, 150)},  // a quarter black over the background
    };
    for (const Case& c : cases) expectPixel(c.x, c.y, c.want);
}

TEST_F(SoftwareDrawTest, UnscaledDrawsOfPartOfATextureReadThatPart) {
    // Left half red, right half blue; shown 1:1 so every row is read straight through.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect left{0, 0, 50, 100}, right{50, 0, 50, 100};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    IMG_SavePNG(s, (assets_ / "Sprites" / "halves.png").string().c_str());
    SDL_FreeSurface(s);
    camera();
    auto* canvas = screenCanvas();
    canvas->getComponent<Canvas>()->referenceResolution = {540, 960};  // one unit, one pixel
    auto* bar = uiChild(canvas, "Bar", {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* image = bar->addComponent<Image>();
    image->sprite = "Sprites/halves";
    image->type = ImageType::Filled;
    image->fillMethod = FillMethod::Horizontal;
    image->fillOrigin = 1;  // the right half stays
    image->fillAmount = 0.5f;
    frame();
    expectPixel(300, 480, rgb(0, 0, 255));
    expectPixel(240, 480, rgb(40, 120, 200));
}

TEST_F(SoftwareDrawTest, SvgSizeComesFromItsTagOrElseFromTheFullLoad) {
    svg("tagged", R"(<svg xmlns="http://www.w3.org/2000/svg" width="37" height="21" viewBox="0 0 37 21">)"
                  R"(<rect stroke-width="3" width="37" height="21" fill="#FF0000"/></svg>)");
    svg("boxed", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 48">)"
                 R"(<rect width="24" height="48" fill="#FF0000"/></svg>)");
    for (const char* name : {"tagged", "boxed"}) {
        SCOPED_TRACE(name);
        std::string path = std::string("Sprites/") + name;
        auto size = renderer.textures().naturalSize(path);
        ASSERT_TRUE(size.has_value());
        SDL_Surface* full = IMG_Load((assets_ / (path + ".svg")).string().c_str());
        ASSERT_NE(full, nullptr);
        EXPECT_EQ(*size, Vec2(static_cast<float>(full->w), static_cast<float>(full->h)));
        SDL_FreeSurface(full);
    }
}

TEST_F(SoftwareDrawTest, BackdropFarLargerThanTheScreenShowsTheRightPart) {
    // Quarters: red top-left, blue top-right, green bottom-left, white bottom-right.
    svg("quarters",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">)"
        R"(<rect width="50" height="50" fill="#FF0000"/>)"
        R"(<rect x="50" width="50" height="50" fill="#0000FF"/>)"
        R"(<rect y="50" width="50" height="50" fill="#00FF00"/>)"
        R"(<rect x="50" y="50" width="50" height="50" fill="#FFFFFF"/></svg>)");
    camera();
    sprite("quarters", {1, -0.5f, 0})->size = Vec2{60, 60};  // 6000 px square
    frame();
    // Its centre lands 100 px right of and 50 px below the window's centre (270, 480).
    expectPixel(362, 522, rgb(255, 0, 0));
    expectPixel(378, 522, rgb(0, 0, 255));
    expectPixel(362, 538, rgb(0, 255, 0));
    expectPixel(378, 538, rgb(255, 255, 255));
    expectPixel(5, 5, rgb(255, 0, 0));
    expectPixel(535, 955, rgb(255, 255, 255));
    // Only the shown part was rasterised, not the 6144 px square.
    Rect got;
    SDL_Texture* part =
        renderer.textures().getPart("Sprites/quarters", 6000, 6000, {0.45f, 0.45f, 0.1f, 0.2f}, got);
    ASSERT_NE(part, nullptr);
    int w = 0, h = 0;
    SDL_QueryTexture(part, nullptr, nullptr, &w, &h);
    EXPECT_LE(w, 1024);
    EXPECT_LE(h, 1400);
    EXPECT_LE(got.x, 0.45f);
    EXPECT_GE(got.xMax(), 0.55f);
}
