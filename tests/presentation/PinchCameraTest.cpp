#include <gtest/gtest.h>

#include <string>

#include "platform/input/Input.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Screen.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "presentation/AspectFitCamera.hpp"
#include "presentation/GestureManager.hpp"
#include "presentation/PinchCamera.hpp"
#include "support/GameHarness.hpp"

using namespace engine;

namespace {
// 540 x 960 window, camera of half-height 5 at the origin: 96 pixels per world unit.
class PinchCameraTest : public ::testing::Test {
protected:
    GameHarness h{GameHarness::Options{.scene = ""}};
    Camera* camera = nullptr;
    Tumblepaw::PinchCamera* pinch = nullptr;

    void SetUp() override {
        ASSERT_TRUE(h.start());
        SceneNode* cam = h.scene().createRoot("Main Camera");
        cam->tag = "MainCamera";
        cam->localPosition = {0, 0, -10};
        camera = cam->addComponent<Camera>();
        camera->orthographicSize = 5;
        pinch = cam->addComponent<Tumblepaw::PinchCamera>();
        h.scene().createRoot("GestureManager")->addComponent<GestureManager>();
        SceneNode* animal = h.scene().createRoot("ANIMAL");
        animal->localPosition = {1, 1, 0};
        animal->addComponent<BoxCollider2D>();
        h.step();
    }
    void TearDown() override { Input::setTouchSupported(std::nullopt); }

    // Press at the first top-left pixel, move through the others a frame each, release.
    void drag(std::initializer_list<Vec2> points) {
        const Vec2* p = points.begin();
        Input::injectMouseDown(p->x, p->y);
        h.step();
        for (++p; p != points.end(); ++p) {
            Input::injectMouseMove(p->x, p->y);
            h.step();
        }
        Input::injectMouseUp((points.end() - 1)->x, (points.end() - 1)->y);
        h.step();
    }
    Vec3 worldUnder(Vec2 topLeft) const {
        Vec2 s = Screen::fromTopLeft(topLeft);
        return camera->screenToWorldPoint(Vec3(s.x, s.y, 0));
    }
    Vec3 at() const { return camera->node()->position(); }
};
}  // namespace

TEST_F(PinchCameraTest, DraggingEmptySpaceKeepsThePressedPointUnderTheFinger) {
    Vec3 pressed = worldUnder({100, 500});
    Input::injectMouseDown(100, 500);
    h.step();
    EXPECT_TRUE(pinch->emptyTap);
    for (Vec2 p : {Vec2{150, 520}, Vec2{196, 404}}) {
        Input::injectMouseMove(p.x, p.y);
        h.step();
        Vec3 under = worldUnder(p);
        EXPECT_NEAR(under.x, pressed.x, 1e-4);
        EXPECT_NEAR(under.y, pressed.y, 1e-4);
    }
    EXPECT_NEAR(at().x, -1, 1e-4);  // 96 pixels right and up: one unit each way
    EXPECT_NEAR(at().y, -1, 1e-4);
    EXPECT_EQ(at().z, -10);
    Input::injectMouseUp(196, 404);
    h.step();
    EXPECT_FALSE(pinch->emptyTap);
    Input::injectMouseMove(400, 100);
    h.step();
    EXPECT_NEAR(at().x, -1, 1e-4);  // released: the pointer no longer drags the board
}

TEST_F(PinchCameraTest, APressOnABoardObjectOrTheUiNeverMovesTheCamera) {
    drag({{270 + 96, 480 - 96}, {300, 300}, {100, 200}});  // starts on the animal at (1, 1)
    EXPECT_EQ(at(), (Vec3{0, 0, -10}));
    SceneNode* canvas = h.scene().createRoot("Canvas");
    canvas->addComponent<Canvas>();
    SceneNode* panel = canvas->createChild("Panel");
    panel->rectTransform().sizeDelta = {200, 200};  // centred on the screen
    panel->addComponent<Image>();
    h.step();
    drag({{270, 480}, {300, 300}, {100, 200}});
    EXPECT_EQ(at(), (Vec3{0, 0, -10}));
}

// The board follows the fingers: spread to 1.5 times their distance, it shows 1.5 times bigger.
TEST_F(PinchCameraTest, TwoFingersZoomByTheirSpreadWithinTheRange) {
    Input::setTouchSupported(true);
    struct Case {
        const char* what;
        float fromGap, toGap;  // horizontal pixels between the fingers
        float size;            // framed at 5
    } cases[] = {
        {"spreading zooms in", 108, 162, 5 * 108.0f / 162},
        {"pinching zooms out", 162, 135, 5 * 162.0f / 135},
        {"spread far: stops at a third", 54, 540, 5 * Tumblepaw::PinchCamera::MIN_ZOOM},
        {"pinched far: stops a little out", 540, 54, 5 * Tumblepaw::PinchCamera::MAX_ZOOM},
    };
    for (const Case& c : cases) {
        camera->orthographicSize = 5;
        Input::injectTouch(1, TouchPhase::Began, 270 - c.fromGap / 2, 480);
        h.step();
        ASSERT_TRUE(pinch->emptyTap) << c.what;
        Input::injectTouch(2, TouchPhase::Began, 270 + c.fromGap / 2, 480);
        h.step();
        Input::injectTouch(1, TouchPhase::Moved, 270 - c.toGap / 2, 480);
        Input::injectTouch(2, TouchPhase::Moved, 270 + c.toGap / 2, 480);
        h.step();
        EXPECT_NEAR(camera->orthographicSize, c.size, 1e-3) << c.what;
        Input::injectTouch(1, TouchPhase::Ended, 270 - c.toGap / 2, 480);
        Input::injectTouch(2, TouchPhase::Ended, 270 + c.toGap / 2, 480);
        h.step(2);
        EXPECT_NEAR(camera->orthographicSize, c.size, 1e-3) << c.what << ": after the fingers left";
    }
}

// The range is a share of the framed size, so a tall window (where the fitter shows more than its
// size) zooms smoothly from its first notch, and the zoom outlives the fitter's next frames.
TEST(PinchCameraWheelTest, ZoomsWithinTheFramedRangeAndSticksThroughTheAspectFitter) {
    constexpr float kTall = (1950.0f / 900) / (16.0f / 9);  // what the fitter scales by at 900 x 1950
    struct Case {
        int w, h;
        float framed;
        float notches;  // up zooms in
        float ortho;
    } cases[] = {
        {540, 960, 2.75f, 1, 2.75f * 0.92f},        {540, 960, 2.75f, -1, 2.75f / 0.92f},
        {540, 960, 2.75f, 20, 2.75f / 3},           {540, 960, 2.75f, -20, 2.75f * 1.25f},
        {900, 1950, 3.1f, 1, 3.1f * 0.92f * kTall}, {900, 1950, 3.1f, -20, 3.1f * 1.25f * kTall},
    };
    for (const Case& c : cases) {
        GameHarness g(GameHarness::Options{.scene = "", .width = c.w, .height = c.h});
        ASSERT_TRUE(g.start());
        SceneNode* n = g.scene().createRoot("Main Camera");
        n->tag = "MainCamera";
        Camera* cam = n->addComponent<Camera>();
        auto* fit = n->addComponent<Quillon::AspectFitCamera>();
        fit->size = c.framed;
        n->addComponent<Tumblepaw::PinchCamera>();
        g.step();
        Input::injectWheel(0, c.notches);
        g.step(3);
        EXPECT_NEAR(cam->orthographicSize, c.ortho, 1e-3) << c.w << "x" << c.h << " " << c.notches;
    }
}

// Dragged far, the view stops where its centre leaves the island.
TEST_F(PinchCameraTest, APanStopsAtTheLimit) {
    pinch->setPanLimit({-0.5f, -0.25f}, {0.5f, 0.25f});
    drag({{100, 500}, {150, 520}, {196, 404}});  // free, this would end at (-1, -1)
    EXPECT_NEAR(at().x, -0.5f, 1e-4);
    EXPECT_NEAR(at().y, -0.25f, 1e-4);
    drag({{300, 500}, {260, 500}});  // back towards the island: free again
    EXPECT_GT(at().x, -0.5f);
}

// Dragged away, two quick taps on the sea bring the island back to the middle; two slow ones,
// or a tap after a drag, do not.
TEST_F(PinchCameraTest, ADoubleTapOnEmptySpaceCentresTheIsland) {
    pinch->setPanLimit({-1, -1}, {2, 1});  // the middle of the island is (0.5, 0)
    struct Case {
        const char* name;
        double gap;  // seconds between the two taps
        bool centres;
    } cases[] = {{"quick", 0.2, true}, {"slow", 0.6, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drag({{100, 500}, {150, 520}, {196, 404}});  // a unit left and down
        const Vec3 away = at();
        ASSERT_LT(away.x, 0.5f);
        drag({{300, 300}});
        h.advance(c.gap);
        drag({{304, 302}});
        EXPECT_NEAR(at().x, c.centres ? 0.5f : away.x, 1e-4);
        EXPECT_NEAR(at().y, c.centres ? 0.0f : away.y, 1e-4);
        h.advance(1);
    }
    drag({{300, 300}, {400, 300}});  // a drag, not a tap
    const Vec3 dragged = at();
    drag({{400, 300}});
    EXPECT_EQ(at(), dragged) << "a tap right after a drag centred the island";
}

TEST_F(PinchCameraTest, TheWheelLeavesTheZoomAloneOverTheUi) {
    SceneNode* canvas = h.scene().createRoot("Canvas");
    canvas->addComponent<Canvas>();
    SceneNode* panel = canvas->createChild("Panel");
    panel->rectTransform().sizeDelta = {200, 200};
    panel->addComponent<Image>();
    camera->orthographicSize = 2;
    Input::injectMouseMove(270, 480);
    Input::injectWheel(0, 1);
    h.step();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 2);
    Input::injectMouseMove(10, 10);
    Input::injectWheel(0, 1);
    h.step();
    EXPECT_FLOAT_EQ(camera->orthographicSize, 2 * 0.92f);
}
