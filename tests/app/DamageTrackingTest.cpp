/*
 * Plays scripted scenes of the game and, after each frame, compares the picture from the normal
 * render with a full repaint of the same scene. Play turns a case's text into script commands and
 * runs them on the harness's engine. The comparison sits in an after-frame hook, so a case just
 * has to make things happen on screen. A case passes if no frame differed and at least one was
 * painted in part.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/Script.hpp"
#include "app/ScriptRunner.hpp"
#include "platform/input/Input.hpp"
#include "platform/render/Renderer.hpp"
#include "support/GameHarness.hpp"

// Every frame painted only where it changed must equal the same frame painted whole: a pixel
// left over from an earlier frame is a fault. Each case plays a few seconds of the real game,
// drawing every frame as the window does.

namespace {

// A fixed step, so 30 frames make one second of game time.
constexpr float kDt = 1.0f / 30;

// Keeps a reference to the harness and runs scripts on its engine, so the harness must outlive it.
class Play {
public:
    explicit Play(GameHarness& h) : h_(h), runner_(h.engine(), kDt) {}

    // A failed ASSERT leaves this function but not the case that called it; the failure is
    // recorded and the case carries on with its next step.
    void script(const std::string& text) {
        app::ScriptParse parsed = app::parseScript(text);
        ASSERT_TRUE(parsed.error.empty()) << parsed.error;
        ASSERT_TRUE(runner_.run(parsed.commands)) << runner_.error();
    }
    void frames(int n) { runner_.runFrames(n); }
    GameHarness& harness() { return h_; }

    // The first two dogs on the board, in world units.
    std::vector<engine::Vec3> dogs() {
        // Collects all active "ANIMAL" nodes in child order; the merge case uses three of them.
        std::vector<engine::Vec3> out;
        for (auto& n : h_.find("MapManager")->children())
            if (n->name == "ANIMAL" && n->activeInHierarchy()) out.push_back(n->position());
        return out;
    }

private:
    GameHarness& h_;
    app::ScriptRunner runner_;
};

// Builds one script line and drops z. From (1, 2) to (3, 4) in 0.5 seconds, "drag-world" becomes
// "drag-world 1.000000 2.000000 3.000000 4.000000 0.500000" and a line break.
std::string world(const char* cmd, engine::Vec3 a, engine::Vec3 b, double seconds) {
    return std::string(cmd) + " " + std::to_string(a.x) + " " + std::to_string(a.y) + " " +
           std::to_string(b.x) + " " + std::to_string(b.y) + " " + std::to_string(seconds) + "\n";
}

// The motion event goes first to put the pointer at (x, y), because the wheel event that follows
// carries no position here.
void wheel(int notches, int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    engine::Input::handleEvent(e);
    // SDL_Event is a union, so it is cleared to keep the motion fields from being read as wheel
    // fields.
    e = {};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    engine::Input::handleEvent(e);
}

// Gets the how-to-play carousel out of the way so a case can reach the board beneath.
const char* kSkipCarousel = "frames 10\ntap-node **/SkipButton\nwait 1\n";

// The name becomes part of the test's name, so it must be unique and use just letters, digits and
// underscores.
struct DamageCase {
    const char* name;
    std::function<void(Play&)> play;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

const DamageCase kCases[] = {
    {"carousel_pages_and_close",
     [](Play& p) {
         p.script(
             "frames 20\ntap-node **/OKButton\nwait 0.8\n"
             "tap-node **/OKButton\nwait 0.8\n"
             "tap-node **/SkipButton\nwait 1.5\n");
     }},
    {"idle_board_tweens_and_gold_text", [](Play& p) { p.script(std::string(kSkipCarousel) + "wait 6\n"); }},
    {"drag_a_dog_and_merge",
     [](Play& p) {
         p.script(kSkipCarousel);
         // Read once, before either drag: the second drag aims at where the dogs stood at this
         // moment.
         auto d = p.dogs();
         ASSERT_GE(d.size(), 3u);
         // Held over the island a while, then dropped on another dog: a swap or a merge burst.
         p.script(world("drag-world", d[0], d[1], 1.2) + "wait 1.5\n" + world("drag-world", d[2], d[1], 0.6) +
                  "wait 2\n");
     }},
    {"shop_opens_scrolls_and_closes",
     [](Play& p) {
         p.script(std::string(kSkipCarousel) +
                  "tap-node **/ShopButton\nwait 1.2\ndrag 270 700 270 400 0.5\n"
                  "wait 1\ntap-node **/CloseButton\nwait 1.2\n");
     }},
    {"camera_zoom_and_pan",
     [](Play& p) {
         p.script(kSkipCarousel);
         // Frames run between the notches, so the zoom is drawn and checked in stages instead of
         // as one jump.
         for (int i = 0; i < 3; ++i) {
             wheel(1, 270, 500);
             p.frames(8);
         }
         p.script("drag 60 600 200 450 0.6\nwait 0.5\n");
         wheel(-2, 270, 500);
         p.frames(20);
     }},
    {"window_resized",
     [](Play& p) {
         p.script(kSkipCarousel);
         // Turns the window from tall to wide and back. The hook reads the surface size on each
         // frame, so its copy follows the change.
         p.harness().engine().renderer()->resize(960, 540);
         p.frames(30);
         p.harness().engine().renderer()->resize(540, 960);
         p.frames(30);
     }},
    {"mini_games_gold_roulette_and_darts",
     [](Play& p) {
         const std::string open = "tap-node **/ToolsButton\nwait 0.5\ntap-node **/MiniGameButton\nwait 0.5\n";
         p.script(
             std::string(kSkipCarousel) + open + "tap-node **/GoldRouletteButton\nwait 1\n" +
             "tap-node **/StopButton\nwait 4\ntap-node **/CloseButton\nwait 1\n" + open +
             "tap-node **/DartsButton\nwait 0.6\ntap 270 480\nwait 1\ntap-node **/CloseButton\nwait 1\n");
     }},
};

class DamageTrackingTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamageTrackingTest, EveryFrameEqualsAWholeRedraw) {
    GameHarness h;
    ASSERT_TRUE(h.start()) << h.error();
    engine::Renderer* r = h.engine().renderer();
    ASSERT_NE(r, nullptr);
    int frame = 0, bad = 0, partial = 0;
    std::string firstBad;
    std::vector<Uint8> tracked;
    // Installed after start() and before the case plays, so the frames of the case are the ones
    // compared.
    h.engine().setAfterFrame([&] {
        ++frame;
        r->render(h.scene());
        const SDL_Surface* s = r->picture();
        // Four bytes per pixel, so a 540-wide picture has rows of 2160 bytes. The copy is packed
        // without padding, while the surface steps by its pitch, which may be larger; hence the
        // copying row by row.
        const size_t row = static_cast<size_t>(s->w) * 4;
        tracked.resize(row * static_cast<size_t>(s->h));
        for (int y = 0; y < s->h; ++y)
            std::memcpy(tracked.data() + row * static_cast<size_t>(y),
                        static_cast<const Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch, row);
        // Read before repaintAll(), so it describes the normal render. A frame counts as partial
        // unless its damage is exactly one rectangle of full width and height; an empty list
        // counts too.
        const auto& damage = r->lastDamage();
        partial += damage.size() != 1 || damage[0].w != s->w || damage[0].h != s->h;
        // The full repaint is read from the same surface, which is why the first picture had to be
        // copied out.
        r->repaintAll();
        int stale = 0, fx = -1, fy = -1;
        for (int y = 0; y < s->h; ++y) {
            const Uint8* whole = static_cast<const Uint8*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
            // Whole rows are compared first, and just the rows that differ are searched pixel by
            // pixel.
            if (std::memcmp(whole, tracked.data() + row * static_cast<size_t>(y), row) == 0) continue;
            for (int x = 0; x < s->w; ++x)
                if (std::memcmp(whole + 4 * x, tracked.data() + row * static_cast<size_t>(y) + 4 * x, 4) !=
                    0) {
                    if (fx < 0) fx = x, fy = y;
                    ++stale;
                }
        }
        // bad goes up only for frames with stale pixels, and the text is kept from the first of
        // them. Stale counts of 0, 5 and 3 leave bad at 2 and the message about the 5.
        if (stale && !bad++)
            firstBad = "frame " + std::to_string(frame) + ": " + std::to_string(stale) +
                       " stale pixels, first at (" + std::to_string(fx) + ", " + std::to_string(fy) + ")";
    });
    Play play(h);
    GetParam().play(play);
    // The hook refers to locals of this test, so it is removed before they go out of scope.
    h.engine().setAfterFrame(nullptr);
    EXPECT_EQ(bad, 0) << bad << " of " << frame << " frames differ from a whole redraw; " << firstBad;
    // The case must exercise partial frames, not only whole ones.
    EXPECT_GT(partial, 0) << "only " << partial << " of " << frame << " frames were painted in part";
}

// The generator names each test after its case instead of its index, so a failure tells which
// scene broke.
INSTANTIATE_TEST_SUITE_P(Scenes, DamageTrackingTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
