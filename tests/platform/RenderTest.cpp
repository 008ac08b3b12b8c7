/*
 * Draws small scenes of coloured sprites through one or two cameras and checks single pixels of
 * the result, along with camera arithmetic, SVG size steps, PNG capture and the refusal of
 * oversized pictures. The tests put nodes into the fixture's scene with addCamera and addSprite,
 * call frame(), then probe the output with expectPixel, so the scene must be complete before
 * frame(). Pixel probes count y down from the top left, while the camera's screen points count y
 * up from the bottom. Unless a test reopens the renderer, the expected positions rest on a 540 x
 * 960 output.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>

#include <string>
#include <vector>

#include "platform/RenderFixture.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/render/TextureCache.hpp"

using namespace engine;

namespace {
// The default tag is the one Camera::main() prefers, so a test that needs a camera outside that
// choice must pass another tag.
Camera* addCamera(Scene& s, Vec3 pos, float size, Rect viewport = {0, 0, 1, 1},
                  std::string tag = "MainCamera") {
    auto* n = s.createRoot("Camera");
    n->tag = std::move(tag);
    n->localPosition = pos;
    auto* c = n->addComponent<Camera>();
    c->orthographicSize = size;
    c->viewport = viewport;
    return c;
}

// The name serves twice: as the node's name and, behind "Sprites/", as the resource path without
// an extension. With a null parent the node becomes a root; otherwise pos is relative to the
// parent.
SpriteRenderer* addSprite(SceneNode* parent, Scene& s, const std::string& sprite, Vec3 pos,
                          const std::string& layer, int order) {
    SceneNode* n = parent ? parent->createChild(sprite) : s.createRoot(sprite);
    n->localPosition = pos;
    auto* r = n->addComponent<SpriteRenderer>();
    r->sprite = "Sprites/" + sprite;
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    return r;
}
}  // namespace

class RenderTest : public RenderFixture {};

TEST_F(RenderTest, CameraConversionsRoundTripAndMatchTheViewport) {
    // A pillar-boxed camera: a centred 0.75-wide strip, as on a 3:4 tablet.
    Camera* cam = addCamera(scene, {1.5f, -2, -10}, 3, {0.125f, 0, 0.75f, 1});
    // The view is 3 units high and about 1.27 wide to either side of (1.5, -2), so the second
    // point is inside it and the others are not. The round trip therefore also fails if a
    // conversion clamps to the view.
    const Vec3 worlds[] = {{0, 0, 0}, {1.5f, -2, 0}, {-3.25f, 4.5f, 0}, {10, -7, 0}};
    for (Vec3 w : worlds) {
        Vec3 s = cam->worldToScreenPoint(w);
        Vec3 back = cam->screenToWorldPoint(s);
        EXPECT_NEAR(back.x, w.x, 1e-4);
        EXPECT_NEAR(back.y, w.y, 1e-4);
        Vec3 vp = cam->worldToViewportPoint(w);
        Vec3 w2 = cam->viewportToWorldPoint(vp);
        EXPECT_NEAR(w2.x, w.x, 1e-4);
        EXPECT_NEAR(w2.y, w.y, 1e-4);
    }
    // The camera's position sits at the centre of its strip; its half height spans half the window.
    Vec3 c = cam->worldToScreenPoint({1.5f, -2, 0});
    EXPECT_NEAR(c.x, 270, 1e-3);
    EXPECT_NEAR(c.y, 480, 1e-3);
    // Size 3 puts 3 units on 480 px, or 160 px per unit: y = 1 is 3 units above the camera, so 480
    // + 3 * 160 = 960, the top edge.
    Vec3 top = cam->worldToScreenPoint({1.5f, 1, 0});
    EXPECT_NEAR(top.y, 960, 1e-3);
    // The strip starts at 0.125 * 540 = 67.5 px. That is viewport x 0, because viewport points are
    // measured across the strip and not the window.
    Vec3 vp = cam->screenToViewportPoint({67.5f, 0, 0});
    EXPECT_NEAR(vp.x, 0, 1e-5);
    // The strip's own shape counts: 0.75 * 540 = 405 px wide by 960 high.
    EXPECT_NEAR(cam->aspect(), 405.0f / 960.0f, 1e-5);
    // z: the distance in front of the camera.
    EXPECT_NEAR(cam->screenToWorldPoint({0, 0, 10}).z, 0, 1e-5);
}

// The untagged camera is the fallback while it is alone, loses to the tagged one although it was
// created first, and wins again once the tagged one is disabled.
TEST_F(RenderTest, MainCameraIsTheTaggedOneElseTheFirst) {
    Camera* a = addCamera(scene, {}, 5, {0, 0, 1, 1}, "Untagged");
    EXPECT_EQ(Camera::main(), a);
    Camera* b = addCamera(scene, {}, 5);
    EXPECT_EQ(Camera::main(), b);
    b->setEnabled(false);
    EXPECT_EQ(Camera::main(), a);
}

TEST_F(RenderTest, HeadlessFrameShowsTheSpriteOverTheClearColourAndSavesAPng) {
    Camera* cam = addCamera(scene, {0, 0, -10}, 4.8f);  // 100 px per world unit at 960 px high
    cam->backgroundColor = rgb(47, 127, 193);
    addSprite(nullptr, scene, "red", {1, 1, 0}, "Default", 0);  // 1 x 1 unit = 100 x 100 px
    frame();
    // (1, 1) is 100 px right of and above the centre (270, 480); top-left pixels flip y.
    expectPixel(370, 380, rgb(255, 0, 0));
    // The sprite covers x 320 to 420 and y 330 to 430, so these two probes sit 5 px inside
    // opposite corners and catch a wrong scale or offset.
    expectPixel(325, 335, rgb(255, 0, 0));
    expectPixel(415, 425, rgb(255, 0, 0));
    expectPixel(10, 10, rgb(47, 127, 193));
    expectPixel(270, 480, rgb(47, 127, 193));

    auto file = assets_ / "shot.png";
    ASSERT_TRUE(renderer.screenshot(file));
    SDL_Surface* png = IMG_Load(file.string().c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 540);
    EXPECT_EQ(png->h, 960);
    // A decoded PNG may come in another pixel layout. Converting to RGBA32 fixes it at 4 bytes per
    // pixel, which the x * 4 below relies on; rows are stepped by pitch, since they may be padded.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
    auto at = [&](int x, int y) {
        Uint8 r, g, b, a;
        SDL_GetRGBA(*reinterpret_cast<Uint32*>(static_cast<Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4),
                    rgba->format, &r, &g, &b, &a);
        return std::array<int, 3>{r, g, b};
    };
    EXPECT_EQ(at(370, 380), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(at(10, 10), (std::array<int, 3>{47, 127, 193}));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
}

TEST_F(RenderTest, SpritesDrawByLayerThenOrderThenHierarchy) {
    addCamera(scene, {0, 0, -10}, 4.8f);
    struct Case {
        const char* name;
        // Three sprites on one spot, created in this order; the last drawn shows.
        std::array<std::pair<const char*, int>, 3> layerOrder;
        const char* expectOnTop;
    };
    const Case cases[] = {
        {"layer beats order and hierarchy",
         {{{"UnitObject", -5}, {"BoxObject", 50}, {"UnderSea", 99}}},
         "red"},
        {"order within a layer", {{{"Default", 3}, {"Default", 1}, {"Default", 2}}}, "red"},
        {"hierarchy breaks ties", {{{"BoxObject", 0}, {"BoxObject", 0}, {"BoxObject", 0}}}, "blue"},
    };
    // The index is shared with layerOrder: sprite i gets colour i and is the i-th child, so with
    // equal layers and orders the last one, blue, must cover the others.
    const char* names[] = {"red", "green", "blue"};
    const std::map<std::string, Color> colours = {
        {"red", rgb(255, 0, 0)}, {"green", rgb(0, 255, 0)}, {"blue", rgb(0, 0, 255)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneNode* group = scene.createRoot("Group");
        for (int i = 0; i < 3; ++i)
            addSprite(group, scene, names[i], {0, 0, 0}, c.layerOrder[i].first, c.layerOrder[i].second);
        frame();
        expectPixel(270, 480, colours.at(c.expectOnTop));
        // The camera serves all the cases, but this case's sprites must be gone before the next
        // frame, or they would compete for the same pixel.
        group->destroy();
        scene.flushDestroyed();
    }
}

TEST_F(RenderTest, BackgroundCameraFillsThePillarsAndCullsTheWorld) {
    Camera* bg = addCamera(scene, {0, 0, -20}, 5, {0, 0, 1, 1}, "Background");
    // The lower depth has to put this camera first. Drawn after the main one, its black clear of
    // the whole window would wipe out the strip.
    bg->depth = -1;
    bg->cullingLayers = std::vector<std::string>{};
    bg->backgroundColor = rgb(0, 0, 0);
    Camera* main = addCamera(scene, {0, 0, -10}, 4.8f, {0.25f, 0, 0.5f, 1});
    // The strip runs from 0.25 * 540 = 135 px to 405 px, so the probe at x = 140 is just inside
    // it.
    main->backgroundColor = rgb(47, 127, 193);
    addSprite(nullptr, scene, "green", {0, 0, 0}, "Default", 0);
    frame();
    expectPixel(20, 480, rgb(0, 0, 0));        // left pillar
    expectPixel(530, 480, rgb(0, 0, 0));       // right pillar
    expectPixel(140, 100, rgb(47, 127, 193));  // inside the strip
    expectPixel(270, 480, rgb(0, 255, 0));
}

TEST_F(RenderTest, SvgIsRasterisedInStepsOfItsDrawnSize) {
    // A size already on a step stays there (8, 8), and one just past it goes to the next (513,
    // 640). The larger values fit four steps per doubling: 16 apart up to 128, 32 up to 256, 128
    // beyond 512.
    const std::pair<float, int> cases[] = {{1, 8},     {8, 8},     {9, 16},   {100, 112},
                                           {129, 160}, {500, 512}, {513, 640}};
    for (auto [px, want] : cases) EXPECT_EQ(TextureCache::stepUp(px), want) << px;
}

TEST_F(RenderTest, WindowedRendererDrawsAndCapturesUnderTheDummyDriver) {
    // The fixture's renderer is already open, so it is closed first and reopened with another size
    // and mode.
    renderer.close();
    ASSERT_TRUE(renderer.open({.width = 200, .height = 100, .headless = false}));
    EXPECT_FALSE(renderer.headless());
    Camera* cam = addCamera(scene, {0, 0, -10}, 0.5f);  // 100 px per unit
    cam->backgroundColor = rgb(0, 0, 255);
    // The window's centre is (100, 50), so half a unit to the right puts the sprite's centre at x
    // = 150, covering 100 to 200.
    addSprite(nullptr, scene, "red", {0.5f, 0, 0}, "Default", 0);
    frame();
    expectPixel(150, 50, rgb(255, 0, 0));
    expectPixel(20, 50, rgb(0, 0, 255));
    EXPECT_TRUE(renderer.screenshot(assets_ / "window.png"));
}

// A picture too big to decode (30000 x 30000, a small file that unpacks to gigabytes) is refused
// from its header: one warning naming the file, nothing drawn, and the frame goes on. So is an SVG
// that asks for as much, one whose size the decoder mishandles, and PNG bytes under an .svg name.
TEST_F(RenderTest, AHugePictureIsRefusedFromItsHeaderWithOneWarning) {
    namespace fs = std::filesystem;
    const fs::path huge = fs::path(SNOUTVILLE_TEST_DATA) / "images" / "huge.png";
    struct Case {
        const char* file;
        const char* says;
    } cases[] = {{"huge.png", "30000 x 30000"},
                 {"hugepng.svg", "30000 x 30000"},
                 {"wide.svg", "100000 x 10"},
                 {"negative.svg", "not a whole number"}};
    fs::copy_file(huge, assets_ / "Sprites" / "huge.png");
    fs::copy_file(huge, assets_ / "Sprites" / "hugepng.svg");
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // a frame reads it.
    std::ofstream(assets_ / "Sprites" / "wide.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100000\" height=\"10\"><rect width=\"9\" "
           "height=\"9\"/></svg>";
    std::ofstream(assets_ / "Sprites" / "negative.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"-5\" height=\"10\"><rect width=\"9\" "
           "height=\"9\"/></svg>";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string name = fs::path(c.file).stem().string();
        std::vector<std::string> log;
        engine::log::captureInto(&log);
        // Drops the previous case's camera and sprites; its picture would otherwise still be asked
        // for.
        scene.clear();
        Camera* cam = addCamera(scene, {0, 0, -10}, 4.8f);
        cam->backgroundColor = rgb(47, 127, 193);
        addSprite(nullptr, scene, name, {0, 0, 0}, "Default", 0);
        addSprite(nullptr, scene, "red", {1, 1, 0}, "Default", 0);
        frame();
        // The second frame asks for the refused picture again: a refusal that wasn't remembered
        // would log a second warning and fail the count.
        frame();
        // The log vector dies with this pass of the loop, so capturing must stop before then.
        engine::log::captureInto(nullptr);
        EXPECT_FALSE(renderer.textures().naturalSize("Sprites/" + name));
        expectPixel(270, 480, rgb(47, 127, 193));
        expectPixel(370, 380, rgb(255, 0, 0));
        int warnings = 0;
        for (const std::string& l : log)
            if (l.find(c.file) != std::string::npos) {
                ++warnings;
                EXPECT_NE(l.find(c.says), std::string::npos) << l;
            }
        EXPECT_EQ(warnings, 1);
    }
}
