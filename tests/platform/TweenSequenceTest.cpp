/*
 * Plays tween sequences by hand and checks where each step, interval and callback lands on the
 * shared timeline. A test builds a sequence on the fixture's node, moves the TweenManager
 * singleton forward with run(), then reads the node's transform and the callback counters. No real
 * time passes, so the expected values follow from the summed dt alone. The later tests cover
 * looping, pausing, killing, a destroyed owner and changes made too late.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Scene.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/tween/TweenManager.hpp"

using namespace engine;

namespace {
// The smallest component that fadeTo can drive: it has a colour to read and write, and being a
// component it can sit on the test node.
struct Tint : Component, Colored {
    Color color = Color::white();
    Color getColor() const override { return color; }
    void setColor(const Color& c) override { color = c; }
};

void run(float dt, int frames = 1) {
    for (int i = 0; i < frames; ++i) TweenManager::instance().update(dt);
}

// With a linear ease the value halfway through a step is the plain average of its ends, which
// keeps the expected numbers easy to work out.
TweenHandle linear(TweenHandle h) {
    return h.ease(Ease::Linear);
}
}  // namespace

class TweenSequenceTest : public ::testing::Test {
  protected:
    // The manager is shared by all tests, so tweens left by one would keep running in the next.
    // Clearing in TearDown also happens before the fixture's scene and nodes are destroyed.
    void SetUp() override { TweenManager::instance().clear(); }
    void TearDown() override { TweenManager::instance().clear(); }
    Scene scene;
    // Must stay below scene, since members are initialised in declaration order and this one uses
    // it.
    SceneNode* node = scene.createRoot("Node");
};

// Each step starts from where the previous one left the value.
TEST_F(TweenSequenceTest, AppendedStepsChainFromEachOthersEnd) {
    int completed = 0;
    Tween::sequence(node)
        .append(linear(Tween::scaleTo(node, {1.2f, 0.8f, 1}, 0.125f)))
        .append(linear(Tween::scaleTo(node, {0.8f, 1.2f, 1}, 0.125f)))
        .append(linear(Tween::scaleTo(node, {1, 1, 1}, 0.125f)))
        .onComplete([&] { ++completed; });
    // Half of the first step: x is halfway from 1 to 1.2, y halfway from 1 to 0.8.
    run(0.0625f);
    EXPECT_NEAR(node->localScale.x, 1.1f, 1e-5f);
    EXPECT_NEAR(node->localScale.y, 0.9f, 1e-5f);
    // Now 0.1875 s, halfway through the second step. Starting from the first step's end, x is
    // between 1.2 and 0.8, so 1. Had the start been read when the sequence was built, x would be
    // 0.9.
    run(0.125f);
    EXPECT_NEAR(node->localScale.x, 1.0f, 1e-5f);
    EXPECT_NEAR(node->localScale.y, 1.0f, 1e-5f);
    run(0.125f);
    EXPECT_EQ(completed, 0);
    // Reaches 0.375 s, the sum of the three steps, and only now may onComplete fire.
    run(0.0625f);
    EXPECT_EQ(node->localScale, Vec3::one());
    EXPECT_EQ(completed, 1);
}

// append / join / interval / callback / insert on one timeline, stepped finely or in one jump.
TEST_F(TweenSequenceTest, StepsLandWhereTheyWerePlaced) {
    // The small dt takes eight frames to cover the second; 5.0 passes the whole timeline in a
    // single update, which must still run everything in order.
    for (float dt : {0.125f, 5.0f}) {
        SCOPED_TRACE(dt);
        node->localPosition = {};
        node->localScale = Vec3::one();
        auto* tint = node->getComponent<Tint>() ? node->getComponent<Tint>() : node->addComponent<Tint>();
        tint->color = Color::white();
        std::vector<std::string> log;
        auto seq = Tween::sequence(node);
        seq.append(linear(Tween::localMoveX(node, 8, 0.5f)))    // 0 .. 0.5
            .join(linear(Tween::fadeTo(*tint, node, 0, 0.5f)))  // 0 .. 0.5
            .appendInterval(0.25f)                              // to 0.75
            .appendCallback([&] {                               // at 0.75
                // Records what the node looks like when the callback fires. Even in the single
                // jump it must see the earlier steps finished (x 8, scale 2) and the later y move
                // not yet begun.
                log.push_back("cb x=" + std::to_string(int(node->localPosition.x)) +
                              " y=" + std::to_string(int(node->localPosition.y)) +
                              " s=" + std::to_string(node->localScale.x));
            })
            .insert(0.25f, linear(Tween::scaleTo(node, 2.f, 0.5f)))  // 0.25 .. 0.75
            .append(linear(Tween::localMoveY(node, 4, 0.25f)))       // 0.75 .. 1
            .onComplete([&] { log.push_back("done"); });
        // 0.5 + 0.25 + 0.25. The joined fade runs beside the move and the inserted scale ends at
        // 0.75, so neither adds length.
        EXPECT_EQ(seq.duration(), 1.0f);

        std::vector<std::string> samples;
        for (float t = 0; t < 1; t += dt) {
            run(dt);
            const auto& p = node->localPosition;
            samples.push_back(std::to_string(p.x) + "," + std::to_string(p.y) + "," +
                              std::to_string(node->localScale.x) + "," + std::to_string(tint->color.a));
        }
        if (dt < 1) {
            // One row per 0.125 s, as x, y, scale, alpha. The third row is 0.375 s: x is 8 * 0.75
            // = 6, the scale is 0.125 s into its 0.5 s and so 1.25, and alpha is 1 - 0.75 = 0.25.
            const std::vector<std::string> want = {
                "2.000000,0.000000,1.000000,0.750000", "4.000000,0.000000,1.000000,0.500000",
                "6.000000,0.000000,1.250000,0.250000", "8.000000,0.000000,1.500000,0.000000",
                "8.000000,0.000000,1.750000,0.000000", "8.000000,0.000000,2.000000,0.000000",
                "8.000000,2.000000,2.000000,0.000000", "8.000000,4.000000,2.000000,0.000000",
            };
            EXPECT_EQ(samples, want);
        }
        EXPECT_EQ(log, (std::vector<std::string>{"cb x=8 y=0 s=2.000000", "done"}));
        EXPECT_EQ(node->localPosition, Vec3(8, 4, 0));
        EXPECT_FALSE(seq.isActive());
    }
}

TEST_F(TweenSequenceTest, NestedSequenceTakesItsFullLength) {
    auto go = Tween::sequence(node)
                  .append(Tween::scaleTo(node, 1.15f, 0.25f))
                  .append(Tween::scaleTo(node, 1.1f, 0.25f));
    int completed = 0;
    auto goBack = Tween::sequence(node).append(go).append(Tween::scaleTo(node, 1.f, 0.2f));
    goBack.onComplete([&] { ++completed; });
    // The nested sequence counts as one step of 0.5 s, followed by 0.2 s.
    EXPECT_NEAR(goBack.duration(), 0.7f, 1e-6f);
    run(0.25f);
    EXPECT_NEAR(node->localScale.x, 1.15f, 1e-5f);
    run(0.25f);
    EXPECT_NEAR(node->localScale.x, 1.1f, 1e-5f);
    // 0.69 s in total, just short of the end; the next 0.02 s crosses it.
    run(0.19f);
    EXPECT_EQ(completed, 0);
    run(0.02f);
    EXPECT_EQ(node->localScale, Vec3::one());
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenSequenceTest, EndlessRestartReplaysFromTheFirstStepsStart) {
    int loops = 0;
    Tween::sequence(node)
        .append(linear(Tween::scaleTo(node, 1.1f, 0.125f)))
        .append(linear(Tween::scaleTo(node, 1.f, 0.375f)))
        .loops(-1)
        .onStepComplete([&] { ++loops; });
    run(0.0625f);
    EXPECT_NEAR(node->localScale.x, 1.05f, 1e-5f);
    // Four whole pulses of 0.5 s plus 0.0625 s, so the scale is again halfway from 1 to 1.1 and
    // four loops have been counted.
    run(0.5f, 4);  // 2.0625 s: the fifth pulse, rising again
    EXPECT_NEAR(node->localScale.x, 1.05f, 1e-5f);
    EXPECT_EQ(loops, 4);
}

TEST_F(TweenSequenceTest, YoyoPlaysTheTimelineBackwardsWithoutRefiringCallbacks) {
    int calls = 0, completed = 0;
    Tween::sequence(node)
        .append(linear(Tween::localMoveX(node, 8, 0.5f)))
        .appendCallback([&] { ++calls; })
        .append(linear(Tween::localMoveY(node, 4, 0.5f)))
        .loops(2, LoopType::Yoyo)
        .onComplete([&] { ++completed; });
    run(0.75f);
    EXPECT_EQ(node->localPosition, Vec3(8, 2, 0));
    // The second loop runs from 1 back to 0, so 1.25 s mirrors to 2 - 1.25 = 0.75 and the position
    // matches the one before.
    run(0.5f);  // 1.25 s: back at timeline time 0.75
    EXPECT_EQ(node->localPosition, Vec3(8, 2, 0));
    run(0.5f);  // 1.75 s: timeline time 0.25
    EXPECT_EQ(node->localPosition, Vec3(4, 0, 0));
    run(0.25f);
    EXPECT_EQ(node->localPosition, Vec3::zero());
    // The callback's place at 0.5 is passed once in each direction, but only the forward pass
    // calls it.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(completed, 1);
}

// An interrupted animation is paused where it is; the next one starts from there.
TEST_F(TweenSequenceTest, PausedSequenceStaysAndTheNextStartsFromItsState) {
    auto go = Tween::sequence(node).append(linear(Tween::scaleTo(node, 2.f, 1)));
    run(0.25f);
    // Without the pause both sequences would write the same scale in every update.
    go.pause();
    auto back = Tween::sequence(node).append(linear(Tween::scaleTo(node, 1.f, 0.5f)));
    run(0.25f);
    // The first sequence stopped at 1.25; halfway from there to 1 is 1.125.
    EXPECT_NEAR(node->localScale.x, 1.125f, 1e-5f);
    // Paused is not ended: the handle stays active and could be played again.
    EXPECT_TRUE(go.isActive());
    EXPECT_FALSE(go.isPlaying());
    run(0.25f);
    EXPECT_EQ(node->localScale, Vec3::one());
    EXPECT_FALSE(back.isActive());
}

TEST_F(TweenSequenceTest, KillingASequenceEndsItsStepsWithOrWithoutCompleting) {
    int calls = 0;
    TweenHandle step = linear(Tween::localMoveX(node, 8, 1));
    auto seq = Tween::sequence(node).append(step).appendCallback([&] { ++calls; });
    seq.onComplete([&] { ++calls; });
    run(0.5f);
    // A plain kill leaves x at 4, takes the appended step down with the sequence and skips both
    // callbacks.
    seq.kill();
    run(1);
    EXPECT_EQ(node->localPosition.x, 4);
    EXPECT_FALSE(step.isActive());
    EXPECT_EQ(calls, 0);

    auto again =
        Tween::sequence(node).append(linear(Tween::localMoveY(node, 8, 1))).appendCallback([&] { ++calls; });
    again.onComplete([&] { ++calls; });
    // Killed with completion before any update has run: the step still jumps to its end, and the
    // timeline callback and onComplete each fire once.
    again.kill(true);
    EXPECT_EQ(node->localPosition.y, 8);
    EXPECT_EQ(calls, 2);
}

TEST_F(TweenSequenceTest, DestroyedOwnerEndsTheSequenceSilently) {
    SceneNode* doomed = scene.createRoot("Doomed");
    int calls = 0;
    Tween::sequence(doomed)
        .append(Tween::localMoveX(doomed, 8, 1))
        .appendCallback([&] { ++calls; })
        .onComplete([&] { ++calls; });
    run(0.5f);
    doomed->destroy();
    run(1);
    EXPECT_EQ(calls, 0);
    // The sequence and its step are both dropped from the manager, not just left idle.
    EXPECT_EQ(TweenManager::instance().activeCount(), 0u);
}

TEST_F(TweenSequenceTest, EmptyEndlessSequenceCompletesAtOnce) {
    int completed = 0;
    auto seq = Tween::sequence(node).loops(-1).onComplete([&] { ++completed; });
    // With no length there is no loop to repeat, so the endless count must not keep it alive or
    // spin within an update.
    run(0.016f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(seq.isActive());
}

TEST_F(TweenSequenceTest, LayoutIsFixedOnceItRuns) {
    TweenHandle step = Tween::localMoveX(node, 8, 1);
    auto first = Tween::sequence(node).append(step);
    auto second = Tween::sequence(node).append(step);  // already taken: ignored
    // A tween belongs to at most one sequence, so the second stays empty and has no length.
    EXPECT_EQ(second.duration(), 0);
    run(0.5f);
    first.append(Tween::localMoveY(node, 8, 1));  // already running: ignored
    EXPECT_EQ(first.duration(), 1);
}
