/*
 * Feeds touch, mouse and wheel events into the static Input class and checks what a game reads
 * back in that frame and the next. Each test calls beginFrame, injects events, then queries. The
 * next beginFrame ages the state: a Began touch becomes Stationary, and an ended one is dropped.
 * Events use window pixels with y down, while the positions read back have y up.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.hpp"
#include "platform/render/Screen.hpp"

using namespace engine;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The height of 960 fixes the y flip behind the expected values: an injected y of 900
        // reads back as 960 - 900 = 60.
        Screen::setSize(540, 960);
        Input::reset();
    }
    // Input state is static, so a finger or button left down by one test would otherwise carry
    // into a later one.
    void TearDown() override { Input::reset(); }
};

TEST_F(InputTest, TouchPhasesAdvanceFrameByFrame) {
    struct Step {
        const char* name;
        std::function<void()> events;
        int count;
        TouchPhase phase;  // of touch 0
        Vec2 position;     // screen space: y up
        Vec2 delta;
    };
    const Step steps[] = {
        {"finger down",
         [] { Input::injectTouch(3, TouchPhase::Began, 100, 900); },
         1,
         TouchPhase::Began,
         {100, 60},
         {0, 0}},
        {"held still", [] {}, 1, TouchPhase::Stationary, {100, 60}, {0, 0}},
        {"moved twice in a frame",
         [] {
             // Both moves count from where the last frame ended: (100, 60) to (130, 80) gives a
             // delta of (30, 20), not just the second step of (20, 10).
             Input::injectTouch(3, TouchPhase::Moved, 110, 890);
             Input::injectTouch(3, TouchPhase::Moved, 130, 880);
         },
         1,
         TouchPhase::Moved,
         {130, 80},
         {30, 20}},
        {"lifted",
         [] { Input::injectTouch(3, TouchPhase::Ended, 130, 880); },
         1,
         TouchPhase::Ended,
         {130, 80},
         {0, 0}},
        {"gone", [] {}, 0, TouchPhase::Began, {0, 0}, {0, 0}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        Input::beginFrame();
        s.events();
        ASSERT_EQ(Input::touchCount(), s.count);
        EXPECT_TRUE(Input::touchSupported());
        // With no touch there is nothing to read at index 0, so the phase and vectors in the last
        // row are not compared.
        if (s.count == 0) continue;
        Touch t = Input::getTouch(0);
        EXPECT_EQ(t.fingerId, 3);
        EXPECT_EQ(t.phase, s.phase);
        EXPECT_EQ(t.position, s.position);
        EXPECT_EQ(t.deltaPosition, s.delta);
    }
}

TEST_F(InputTest, TapInOneFrameIsSplitSoThePressIsSeen) {
    Input::beginFrame();
    Input::injectTouch(1, TouchPhase::Began, 50, 50);
    Input::injectTouch(1, TouchPhase::Ended, 50, 50);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::getMouseButtonDown(0));  // the first finger drives mouse button 0
    Input::beginFrame();
    // The Ended event held back from the first frame arrives here without being injected again.
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_FALSE(Input::getMouseButton(0));

    // The same for the mouse.
    Input::beginFrame();
    Input::injectMouseDown(10, 20);
    Input::injectMouseUp(10, 20);
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(Input::getMouseButton(0));
    EXPECT_FALSE(Input::getMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), Vec2(10, 940));
    Input::beginFrame();
    EXPECT_FALSE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    EXPECT_FALSE(Input::touchSupported());  // a real mouse press hands the pointer back to the mouse
}

TEST_F(InputTest, SeveralFingersKeepTheirIdsAndACancelEndsThem) {
    Input::beginFrame();
    Input::injectTouch(0, TouchPhase::Began, 100, 100);
    Input::injectTouch(1, TouchPhase::Began, 200, 200);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::getTouch(1).fingerId, 1);
    Input::beginFrame();
    Input::injectTouch(0, TouchPhase::Canceled, 100, 100);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Stationary);
    Input::beginFrame();
    // The cancelled touch was readable for one frame. Finger 1 now moves from index 1 to index 0,
    // so only fingerId identifies a finger across frames.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).fingerId, 1);
    // Mouse button 0 followed finger 0 only; finger 1 does not take over mid-press.
    EXPECT_FALSE(Input::getMouseButton(0));
}

TEST_F(InputTest, ButtonsAndWheelPerFrame) {
    Input::beginFrame();
    Input::injectMouseDown(5, 5, 1);
    Input::injectWheel(0, 2);
    // Wheel steps within one frame add up: 2 + 1 = 3.
    Input::injectWheel(0, 1);
    EXPECT_TRUE(Input::getMouseButtonDown(1));
    EXPECT_FALSE(Input::getMouseButton(0));
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, 3));
    Input::beginFrame();
    EXPECT_TRUE(Input::getMouseButton(1));
    EXPECT_FALSE(Input::getMouseButtonDown(1));
    EXPECT_EQ(Input::mouseScrollDelta(), Vec2(0, 0));
    EXPECT_FALSE(Input::getMouseButton(7));
}
