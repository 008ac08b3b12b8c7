/*
 * Runs the balloon mini-game in the started scene and checks how its size, its stop and its
 * picture follow the frames. The fixture counts calls to onStop and keeps the last size reported,
 * so a test can tell one stop from several. The size begins at 1 and grows by one unit a second
 * until a press ends it or it passes 5.
 */
#include <gtest/gtest.h>

#include "minigame/BalloonScaler.hpp"
#include "minigame/MiniBalloonGameCanvas.hpp"
#include "minigame/MiniGameFixture.hpp"
#include "platform/input/Input.hpp"
#include "platform/scene/Scene.hpp"

using Tumblepaw::MiniGame::BalloonScaler;
using Tumblepaw::MiniGame::MiniBalloonGameCanvas;

namespace {

class BalloonTest : public MiniGameFixture {
protected:
    MiniBalloonGameCanvas* balloon = nullptr;
    int stops = 0;
    float stoppedAt = 0;

    void SetUp() override {
        MiniGameFixture::SetUp();
        balloon = h.scene().findObjectOfType<MiniBalloonGameCanvas>(true);
        ASSERT_NE(balloon, nullptr);
        balloon->init();
        // The callback is set before show(), so a stop in the very first frame is counted too.
        balloon->onStop = [this](float s) {
            ++stops;
            stoppedAt = s;
        };
        balloon->show();
    }
};

TEST_F(BalloonTest, UntouchedItStopsAtTheFirstFrameAboveFiveAboutFourSecondsIn) {
    const float dt = 1.0f / 60;
    int frames = 0;
    // The 600-frame limit ends the loop if the balloon never stops. From 1 to just above 5 at 1/60
    // a frame takes about 241 frames, or 4.02 seconds.
    while (balloon->isActive && frames < 600) {
        h.step(1, dt);
        ++frames;
    }
    EXPECT_FALSE(balloon->isActive);
    EXPECT_GT(balloon->scale, 5);
    // One frame earlier the size was still 5 or less, so the stop came on the first frame above
    // it.
    EXPECT_LE(balloon->scale - dt, 5);
    EXPECT_NEAR(frames * dt, 4, 0.05);
    EXPECT_EQ(stops, 1);
    EXPECT_FLOAT_EQ(stoppedAt, balloon->scale);
    h.step(30);
    EXPECT_EQ(stops, 1) << "a stopped balloon stays stopped";
}

TEST_F(BalloonTest, APressInTheFirstFrameStopsItAtOnePlusOneFrame) {
    const float dt = 1.0f / 60;
    // The button stays down across the step, so that frame sees the press.
    engine::Input::injectMouseDown(270, 480);
    h.step(1, dt);
    engine::Input::injectMouseUp(270, 480);
    EXPECT_FALSE(balloon->isActive);
    EXPECT_NEAR(balloon->scale, 1 + dt, 1e-5);
    EXPECT_EQ(stops, 1);
    h.step(10, dt);
    EXPECT_NEAR(balloon->scale, 1 + dt, 1e-5);
}

TEST_F(BalloonTest, ThePictureGrowsAndRisesFortyUnitsPerSizeUnit) {
    BalloonScaler* scaler = balloon->balloonScaler.get();
    ASSERT_NE(scaler, nullptr);
    h.step();
    const engine::Vec2 rest = scaler->defaultPosition;
    h.advance(1.5);
    engine::SceneNode* pic = scaler->node();
    EXPECT_FLOAT_EQ(pic->localScale.x, balloon->scale);
    EXPECT_FLOAT_EQ(pic->localScale.y, balloon->scale);
    // After 1.5 seconds the size is about 2.5, so the picture stands about 1.5 * RISE above its
    // resting place.
    EXPECT_NEAR(pic->localPosition.y, rest.y + (balloon->scale - 1) * BalloonScaler::RISE, 1e-3);
    EXPECT_FLOAT_EQ(pic->localPosition.x, rest.x);

    // A new game starts from the resting place, not where the last one rose to.
    press();
    balloon->hide();
    balloon->init();
    balloon->show();
    h.step();
    EXPECT_EQ(scaler->defaultPosition.y, rest.y);
}

}  // namespace
