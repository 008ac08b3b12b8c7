/*
 * Presses a hold button for a set number of frames and counts how often it repeats. SetUp builds
 * just the database and the button, and the test sets the hold tool's date before each press
 * because the button repeats only while that tool runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/DatabaseManager.hpp"
#include "core/DateUtil.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/ui/Image.hpp"
#include "support/GameHarness.hpp"
#include "ui/HoldButton.hpp"

using namespace Tumblepaw;

namespace {

// The option data is created by hand in SetUp, since holdTool writes through it.
class HudHoldButtonTest : public ::testing::Test {
protected:
    GameHarness h{GameHarness::Options{.scene = ""}};
    DatabaseManager* db = nullptr;
    HoldButton* button = nullptr;
    int repeats = 0;

    void SetUp() override {
        ASSERT_TRUE(h.start()) << h.error();
        db = h.scene().createRoot("DatabaseManager")->addComponent<DatabaseManager>();
        db->userOptionData = std::make_shared<UserOptionData>();
        button = h.scene().createRoot("Button")->addComponent<HoldButton>();
        button->onHold.addListener([this] { ++repeats; });
    }
    void holdTool(bool on) {
        // The current time switches the tool on, the zero date switches it off.
        db->userOptionData->holdButtonFreeDate =
            on ? Quillon::DateUtil::getNow() : engine::DateTime{0, engine::DateTime::Kind::Unspecified};
    }
    // Holds for `frames` frames of 1/60 s and releases.
    void hold(int frames) {
        button->pointerDownEvent();
        h.step(frames);
        button->pointerUpEvent();
    }
};

}  // namespace

TEST_F(HudHoldButtonTest, RepeatsAboutEveryTenthOfASecondOnlyWhileTheHoldToolRuns) {
    struct Case {
        bool tool;
        int frames;
        int repeats;
    } cases[] = {
        {true, 6, 0},    // under 0.1 s
        {true, 7, 1},    // the first frame past 0.1 s
        {true, 20, 2},   // 0.33 s: the count restarts after each repeat
        {false, 60, 0},  // the tool is off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        holdTool(c.tool);
        repeats = 0;
        hold(c.frames);
        EXPECT_EQ(repeats, c.repeats);
        // Releasing clears both the pressed flag and the time gathered so far.
        EXPECT_FALSE(button->isPressed);
        EXPECT_EQ(button->time, 0);
    }
    // Short presses never add up: each press counts from 0.
    holdTool(true);
    repeats = 0;
    // Twenty frames in all, which repeat twice when held in one go.
    for (int i = 0; i < 5; ++i) hold(4);
    EXPECT_EQ(repeats, 0);
}
