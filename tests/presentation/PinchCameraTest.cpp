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

TEST_F(PinchCameraTest, TwoFingersZoomWithinOneToThree) {
    Input::setTouchSupported(true);
    pinch->orthoZoomSpeed = 2;  // 8 units of size per unit of viewport distance
    struct Case {
        const char* what;
        float startSize;
        float fromGap, toGap;  // horizontal pixels between the fingers
        float size;
    } cases[] = {
        {"spreading zooms in", 2.5f, 108, 162, 2.5f - 8 * 0.1f},
        {"pinching zooms out", 2.0f, 162, 108, 2.0f + 8 * 0.1f},
        {"spread far: stops at 1", 1.5f, 54, 540, 1},
        {"pinched far: stops at 3", 2.5f, 540, 54, 3},
    };
    for (const Case& c : cases) {
        camera->orthographicSize = c.startSize;
        Input::injectTouch(1, TouchPhase::Began, 270 - c.fromGap / 2, 480);
        h.step();
        ASSERT_TRUE(pinch->emptyTap) << c.what;
        Input::injectTouch(2, TouchPhase::Began, 270 + c.fromGap / 2, 480);
        h.step();
        Input::injectTouch(1, TouchPhase::Moved, 270 - c.toGap / 2, 480);
        Input::injectTouch(2, TouchPhase::Moved, 270 + c.toGap / 2, 480);
        h.step();
        EXPECT_NEAR(camera->orthographicSize, c.size, 1e-4) << c.what;
        Input::injectTouch(1, TouchPhase::Ended, 270 - c.toGap / 2, 480);
        Input::injectTouch(2, TouchPhase::Ended, 270 + c.toGap / 2, 480);
        h.step(2);
    }
}

TEST(PinchCameraWheelTest, ZoomsWithinTheSameLimitsAndSticksThroughTheAspectFitter) {
    struct Case {
        int w, h;
        float startSize;
        float notches;  // up zooms in
        float ortho;
    } cases[] = {
        {540, 960, 2.75f, 1, 2.55f}, {540, 960, 2.75f, -1, 2.95f}, {540, 960, 2.75f, 20, 1},
        {540, 960, 2.75f, -20, 3},   {900, 1950, 2.0f, -20, 3},  // taller than 9:16: the fitter scales, the
                                                                 // limit still holds
    };
    for (const Case& c : cases) {
        GameHarness g(GameHarness::Options{.scene = "", .width = c.w, .height = c.h});
        ASSERT_TRUE(g.start());
        SceneNode* n = g.scene().createRoot("Main Camera");
        n->tag = "MainCamera";
        Camera* cam = n->addComponent<Camera>();
        auto* fit = n->addComponent<Quillon::AspectFitCamera>();
        fit->size = c.startSize;
        n->addComponent<Tumblepaw::PinchCamera>();
        g.step();
        Input::injectWheel(0, c.notches);
        g.step(3);
        EXPECT_NEAR(cam->orthographicSize, c.ortho, 1e-4) << c.w << "x" << c.h << " " << c.notches;
    }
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
    EXPECT_FLOAT_EQ(camera->orthographicSize, 1.8f);
}
