/*
 * Checks delayed callbacks by running frames by hand, with no real waiting. Time, the scheduler
 * and the current scene are global, so the fixture resets the first two and installs its own scene
 * before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Scene.hpp"
#include "platform/scene/Scheduler.hpp"
#include "platform/time/Time.hpp"
#include "services/GameUtil.hpp"

using namespace engine;

namespace {
class GameUtilTest : public ::testing::Test {
protected:
    Scene scene;
    void SetUp() override {
        Time::reset();
        Scheduler::instance().clear();
        Scene::setCurrent(&scene);
    }
    void TearDown() override { Scene::setCurrent(nullptr); }
    // Time moves first so that callbacks falling due within this step run in it, and destroyed
    // nodes are removed last.
    void frame(float dt = 1.0f / 60) {
        Time::advance(dt);
        scene.runStarts();
        scene.update();
        Scheduler::instance().runDue();
        scene.flushDestroyed();
    }
};
}  // namespace

TEST_F(GameUtilTest, WaitOfZeroCallsBackOnTheNextFrameNotAtOnce) {
    int calls = 0;
    GameUtil::Instance()->wait(0, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    frame();
    EXPECT_EQ(calls, 1);
    frame();
    EXPECT_EQ(calls, 1);
}

TEST_F(GameUtilTest, WaitsStartedTogetherCallBackInOrderOfDelay) {
    std::vector<std::string> order;
    GameUtil::Instance()->wait(0.2f, [&] { order.push_back("0.2"); });
    GameUtil::Instance()->wait(0.1f, [&] { order.push_back("0.1"); });
    // Three frames make 0.15 seconds, between the two delays, and two more make 0.25, past both.
    for (int i = 0; i < 3; ++i) frame(0.05f);
    EXPECT_EQ(order, (std::vector<std::string>{"0.1"}));
    for (int i = 0; i < 2; ++i) frame(0.05f);
    EXPECT_EQ(order, (std::vector<std::string>{"0.1", "0.2"}));
}

TEST_F(GameUtilTest, AWaitNeverFiresOnceItsNodeIsDestroyed) {
    bool fired = false;
    GameUtil* util = GameUtil::Instance();
    EXPECT_FALSE(util->isAndroid());
    util->wait(0.1f, [&] { fired = true; });
    util->node()->destroy();
    // Twenty frames last about 0.33 seconds, well beyond the 0.1 delay.
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_FALSE(fired);
}
