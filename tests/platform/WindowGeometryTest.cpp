#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/Engine.hpp"
#include "platform/engine/WindowGeometry.hpp"
#include "platform/render/Renderer.hpp"

namespace fs = std::filesystem;
using engine::WindowGeometry;

namespace {

class WindowGeometryTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() / ("snoutville-window-" + std::to_string(::getpid()));
    fs::path file = dir / "window.json";
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(WindowGeometryTest, ASavedGeometryComesBack) {
    WindowGeometry g{120, 80, 600, 1000};
    ASSERT_TRUE(g.save(file));
    EXPECT_EQ(WindowGeometry::load(file), g);
    EXPECT_FALSE(WindowGeometry::load(dir / "none.json"));
}

TEST_F(WindowGeometryTest, ABadFileIsIgnored) {
    for (const char* text :
         {"", "not json", "[1,2,3]", R"({"x":1,"y":2,"width":600})",
          R"({"x":1,"y":2,"width":"600","height":900})", R"({"x":1,"y":2,"width":10,"height":900})",
          R"({"x":1e12,"y":2,"width":600,"height":900})"}) {
        std::ofstream(file, std::ios::trunc) << text;
        EXPECT_FALSE(WindowGeometry::load(file)) << text;
    }
}

TEST(WindowGeometryPlaceTest, OnlyAWindowWhoseTitleStripIsOnADisplayCounts) {
    std::vector<SDL_Rect> displays = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        WindowGeometry g;
        bool on;
    } cases[] = {
        {{100, 100, 540, 960}, true},   {{2000, 50, 540, 960}, true},  // on the second display
        {{1880, 50, 540, 960}, true},                                  // across both
        {{5000, 100, 540, 960}, false},                                // a display that is gone
        {{-530, 100, 540, 960}, false},                                // only a sliver left of the screen
        {{100, 1060, 540, 960}, false},                                // title strip below the bottom
        {{100, -200, 540, 960}, false},                                // title strip above the top
    };
    for (const Case& c : cases) EXPECT_EQ(c.g.onScreen(displays), c.on) << c.g.x << "," << c.g.y;
    EXPECT_FALSE((WindowGeometry{100, 100, 540, 960}.onScreen({})));
}

// A tall window on a short screen shrinks with its shape kept and a title bar's room left; one
// that fits stays as it is, only pulled back inside the area.
TEST(WindowGeometryPlaceTest, AWindowTallerThanTheScreenShrinksToFit) {
    const SDL_Rect laptop{0, 0, 1200, 900}, roomy{0, 0, 1920, 1200}, panelled{0, 30, 1366, 738};
    struct Case {
        WindowGeometry g;
        SDL_Rect area;
        WindowGeometry want;
    } cases[] = {
        {{330, 0, 540, 960}, laptop, {330, 40, 479, 852}},
        {{690, 120, 540, 960}, roomy, {690, 120, 540, 960}},
        {{400, 10, 540, 960}, panelled, {400, 70, 388, 690}},
        {{1000, 300, 400, 500}, laptop, {792, 300, 400, 500}},  // fits, but ran off the right edge
    };
    for (const Case& c : cases) {
        WindowGeometry got = c.g.fittedTo(c.area);
        EXPECT_EQ(got, c.want) << c.g.width << "x" << c.g.height << " in " << c.area.w << "x" << c.area.h
                               << " gave " << got.x << "," << got.y << " " << got.width << "x" << got.height;
    }
}

// A real window (on SDL's dummy display in the suite) reopens where the last run left it and
// saves its place when the game ends; an unusable file just leaves the default window.
TEST_F(WindowGeometryTest, TheWindowReopensWhereItWasAndIsSavedOnQuit) {
    auto open = [&](engine::Engine& e) -> SDL_Window* {
        if (!e.start() || !e.renderer()) return nullptr;
        return e.renderer()->window();
    };
    engine::EngineOptions o;
    o.headless = false;
    o.scene = "";
    o.dataDir = dir.string();

    ASSERT_TRUE((WindowGeometry{40, 50, 400, 700}.save(file)));
    {
        engine::Engine e(o);
        SDL_Window* w = open(e);
        if (!w) GTEST_SKIP() << "no video display here";
        int width = 0, height = 0;
        SDL_GetWindowSize(w, &width, &height);
        EXPECT_EQ(width, 400);
        EXPECT_EQ(height, 700);
        SDL_SetWindowSize(w, 420, 720);
        e.frame(1.0f / 60);
        e.quit();
    }
    auto saved = WindowGeometry::load(file);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width, 420);
    EXPECT_EQ(saved->height, 720);

    std::ofstream(file, std::ios::trunc) << "{broken";
    engine::Engine e(o);
    SDL_Window* w = open(e);
    ASSERT_NE(w, nullptr);
    int width = 0, height = 0;
    SDL_GetWindowSize(w, &width, &height);
    // The default size, shrunk only where the display is too short for it.
    auto area = WindowGeometry::usableArea(w);
    ASSERT_TRUE(area);
    WindowGeometry fit = WindowGeometry{0, 0, o.width, o.height}.fittedTo(*area);
    EXPECT_EQ(width, fit.width);
    EXPECT_EQ(height, fit.height);
}

}  // namespace
