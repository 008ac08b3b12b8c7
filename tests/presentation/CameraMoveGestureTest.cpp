/*
 * Tests the gesture that pans the camera sideways, from its place in the gesture list through drag
 * and glide to the press that ends the glide. Mouse input is injected and each step lets it take
 * effect. The glide runs on two fields of the mover, a direction in pixels and the time that
 * stroke took, so one test sets them by hand instead of flicking.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.hpp"
#include "platform/render/Camera.hpp"
#include "presentation/CameraMoveInputGesture.hpp"
#include "presentation/InputGestureManager.hpp"
#include "support/GameHarness.hpp"

using namespace engine;
using Tumblepaw::CameraMoveInputGesture;

namespace {
// 540 x 960 window, camera of half-height 5 at the origin: 96 pixels per world unit.
class CameraMoveGestureTest : public ::testing::Test {
protected:
    GameHarness h{GameHarness::Options{.scene = ""}};
    Camera* camera = nullptr;
    CameraMoveInputGesture* mover = nullptr;

    void SetUp() override {
        ASSERT_TRUE(h.start());
        SceneNode* cam = h.scene().createRoot("Main Camera");
        cam->localPosition = {0, 0, -10};
        camera = cam->addComponent<Camera>();
        camera->orthographicSize = 5;
        mover = h.scene().createRoot("CameraMove")->addComponent<CameraMoveInputGesture>();
        h.step();
    }
    float x() const { return camera->node()->position().x; }
};
}  // namespace

TEST_F(CameraMoveGestureTest, RegistersLastInOrderAndLeavesWhenDisabled) {
    InputGestureManager* m = InputGestureManager::Instance();
    ASSERT_EQ(m->gestures.size(), 1u);
    EXPECT_EQ(m->gestures[0]->Order(), 9999);
    // Disabling takes the gesture out of the list at once; no step is needed.
    mover->setEnabled(false);
    EXPECT_TRUE(m->gestures.empty());
}

TEST_F(CameraMoveGestureTest, DraggingMovesTheCameraAgainstTheFingerSidewaysOnly) {
    Input::injectMouseDown(100, 500);
    h.step();
    Input::injectMouseMove(196, 500);
    h.step();
    // The finger went 96 pixels right, which is one world unit, so the camera goes one unit left
    // and the world stays under the finger.
    EXPECT_NEAR(x(), -1, 1e-4);
    Input::injectMouseMove(148, 300);  // half a unit back left, and far up
    h.step();
    EXPECT_NEAR(x(), -0.5f, 1e-4);
    EXPECT_EQ(camera->node()->position().y, 0);
    EXPECT_EQ(camera->node()->position().z, -10);
    Input::injectMouseUp(148, 300);
    h.step();
}

TEST_F(CameraMoveGestureTest, AFlickGlidesOnAfterTheReleaseUntilTheNextPress) {
    Input::injectMouseDown(100, 500);
    h.step();
    // Six moves of 20 pixels in one direction make the 120 pixel trace expected after the release.
    for (float px = 120; px <= 220; px += 20) {
        Input::injectMouseMove(px, 500);
        h.step();
    }
    Input::injectMouseUp(220, 500);
    h.step();
    EXPECT_NEAR(mover->AutoScrollDirection.x, 120, 1e-3);  // the whole trace
    EXPECT_GT(mover->FlickDeltaTime, 0);
    float released = x();
    h.step(10);
    EXPECT_LT(x(), released - 0.5f);
    Input::injectMouseDown(300, 300);
    h.step();
    EXPECT_EQ(mover->AutoScrollDirection, Vec3::zero());
    float held = x();
    h.step(5);
    EXPECT_EQ(x(), held);
    Input::injectMouseUp(300, 300);
    h.step();
}

TEST_F(CameraMoveGestureTest, AGlideLosesOnePercentAFrameAndStopsAtAThousandthOfAPixel) {
    mover->FlickDeltaTime = 0.5f;
    mover->AutoScrollDirection = {96, 0, 0};
    // The frame moves by the direction as it stands and shrinks it afterwards: 96 * 0.25 / 0.5 =
    // 48 pixels now, with 95.04 left for the next frame.
    h.step(1, 0.25f);
    // 96 pixels per half second, for a quarter second: half a unit.
    EXPECT_NEAR(x(), -0.5f, 1e-5);
    EXPECT_NEAR(mover->AutoScrollDirection.x, 96 * 0.99f, 1e-4);
    h.step(1, 0.25f);
    EXPECT_NEAR(x(), -0.5f - 0.5f * 0.99f, 1e-5);

    struct Case {
        float left;
        bool moves;
    } cases[] = {{0.001f, false}, {0.00101f, true}};
    // The limit itself does not move: 0.001 stays as it is, while 0.00101 moves the camera once,
    // drops to 0.0009999 and then stays there.
    for (const Case& c : cases) {
        camera->node()->setPosition({0, 0, -10});
        mover->AutoScrollDirection = {c.left, 0, 0};
        h.step(1, 0.25f);
        EXPECT_EQ(x() != 0, c.moves) << c.left;
        EXPECT_FLOAT_EQ(mover->AutoScrollDirection.x, c.moves ? c.left * 0.99f : c.left) << c.left;
        h.step(1, 0.25f);  // 0.00101 decays below the threshold after one frame
        EXPECT_FLOAT_EQ(mover->AutoScrollDirection.x, c.moves ? c.left * 0.99f : c.left) << c.left;
    }
}
