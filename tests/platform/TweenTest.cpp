/*
 * Checks single tweens: the easing curves, what each factory changes, and how delays, loops,
 * pausing, killing and reduced motion affect a tween's life. A factory returns a TweenHandle that
 * is configured by chaining; run() then advances the TweenManager singleton, and the test reads
 * the node, the component or the callback counters. Handles outlive their tweens, so several tests
 * check what an old handle still reports or does. The manager's state carries over between tests,
 * and the fixture clears its tweens around each one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Scene.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/tween/TweenManager.hpp"

using namespace engine;

namespace {
// A bare colour holder for fadeTo and colorTo; it is a component so that it can also be destroyed
// on its own, apart from the node.
struct Tint : Component, Colored {
    Color color = Color::white();
    Color getColor() const override { return color; }
    void setColor(const Color& c) override { color = c; }
};

// Calls update once per frame with the same dt. Many small frames and one large one can differ,
// for instance in how many updates a newly created tween sees.
void run(float dt, int frames = 1) {
    for (int i = 0; i < frames; ++i) TweenManager::instance().update(dt);
}

void expectVec(Vec3 got, Vec3 want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}
}  // namespace

class TweenTest : public ::testing::Test {
protected:
    // Clearing beforehand protects the activeCount checks from leftovers; clearing afterwards
    // drops tweens while their nodes still exist.
    void SetUp() override { TweenManager::instance().clear(); }
    void TearDown() override { TweenManager::instance().clear(); }
    Scene scene;
    SceneNode* node = scene.createRoot("Node");
};

// A plain TEST, since easeValue needs neither a scene nor the manager. The midpoints follow from
// the curves at 0.5: InQuad is 0.5 squared, 0.25, and OutQuad is its mirror, 1 - 0.25 = 0.75. The
// back and elastic curves leave the 0 to 1 range between their ends, so a midpoint such as
// 1.0876975 is right.
TEST(TweenEase, EndsAreExactAndMidpointsMatchTheCurves) {
    struct Case {
        Ease ease;
        float mid;
    };
    const Case cases[] = {
        {Ease::Linear, 0.5f},         {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},      {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f},     {Ease::InSine, 0.292893f},     {Ease::OutSine, 0.707107f},
        {Ease::InOutSine, 0.5f},      {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
        {Ease::InOutBack, 0.5f},      {Ease::OutCirc, 0.866025f},    {Ease::OutExpo, 0.96875f},
        {Ease::OutBounce, 0.765625f}, {Ease::OutElastic, 1.015625f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.ease));
        // Compared exactly, because a tween has to land on its target without rounding error.
        EXPECT_EQ(easeValue(c.ease, 0), 0);
        EXPECT_EQ(easeValue(c.ease, 1), 1);
        EXPECT_NEAR(easeValue(c.ease, 0.5f), c.mid, 1e-5f);
        // Input outside 0 to 1 is held at the nearest end, so time past the end cannot push a
        // value beyond its target.
        EXPECT_EQ(easeValue(c.ease, -2), 0);
        EXPECT_EQ(easeValue(c.ease, 3), 1);
    }
}

// Each factory drives its own property from the current value, lands exactly on the target,
// and leaves everything else alone.
TEST_F(TweenTest, EachKindOfTweenReachesItsTargetAndTouchesNothingElse) {
    SceneNode* parent = scene.createRoot("Parent");
    // The offset and quarter turn make the child's world and local values differ, so a tween
    // working in the wrong space fails.
    parent->localPosition = {10, 0, 0};
    parent->localEulerAngles = {0, 0, 90};
    SceneNode* child = parent->createChild("Child");
    auto* tint = child->addComponent<Tint>();
    float fill = 2;

    // The steps are functions because each tween must be made after its own prepare has set the
    // starting value. They capture the test's locals by reference and so must run within it.
    struct Case {
        std::string name;
        std::function<void()> prepare;
        std::function<TweenHandle()> make;
        std::function<void()> checkMid;  // halfway, linear
        std::function<void()> checkEnd;
    };
    const std::vector<Case> cases = {
        {"moveTo is in world space",
         [&] {
             child->setPosition({10, 0, 0});
         },
         [&] {
             return Tween::moveTo(child, {12, 4, 0}, 1);
         },
         [&] {
             expectVec(child->position(), {11, 2, 0});
         },
         [&] {
             expectVec(child->position(), {12, 4, 0});
         }},
        {"localMoveY keeps x and z",
         [&] {
             // Three different values, so a move that disturbed x or z would show.
             child->localPosition = {3, 1, 5};
         },
         [&] { return Tween::localMoveY(child, 3, 1); },
         [&] {
             expectVec(child->localPosition, {3, 2, 5});
         },
         [&] { EXPECT_EQ(child->localPosition, Vec3(3, 3, 5)); }},
        {"scaleTo uniform", [&] { child->localScale = Vec3::one(); },
         [&] { return Tween::scaleTo(child, 0.f, 1); },
         [&] {
             expectVec(child->localScale, {0.5f, 0.5f, 0.5f});
         },
         [&] { EXPECT_EQ(child->localScale, Vec3::zero()); }},
        {"rotateZTo goes the short way round in world space",
         [&] {
             // Local 260 under the parent's 90 is world 350. The target of 10 is taken as 370,
             // only 20 further on; halfway is 360, and the end is 370 - 90 = 280 in local terms.
             child->localEulerAngles = {0, 0, 260};
         },
         [&] { return Tween::rotateZTo(child, 10, 1); },  // world 350 -> 370
         [&] { EXPECT_NEAR(child->rotationZ(), 360, 1e-3f); },
         [&] { EXPECT_NEAR(child->localEulerAngles.z, 280, 1e-3f); }},
        {"fadeTo changes alpha only",
         [&] {
             tint->color = {0.2f, 0.4f, 0.6f, 1};
         },
         [&] { return Tween::fadeTo(*tint, child, 0, 1); }, [&] { EXPECT_NEAR(tint->color.a, 0.5f, 1e-5f); },
         [&] {
             EXPECT_EQ(tint->color, (Color{0.2f, 0.4f, 0.6f, 0}));
         }},
        {"colorTo changes all four", [&] { tint->color = Color::white(); },
         [&] { return Tween::colorTo(*tint, child, Color::clear(), 1); },
         [&] { EXPECT_NEAR(tint->color.g, 0.5f, 1e-5f); }, [&] { EXPECT_EQ(tint->color, Color::clear()); }},
        {"floatTo goes through the accessors", [&] { fill = 2; },
         [&] {
             // The start value comes from the getter and the results go through the setter, so 2
             // to 4 reads 3 at the halfway point.
             return Tween::floatTo(
                 child, [&] { return fill; }, [&](float v) { fill = v; }, 4, 1);
         },
         [&] { EXPECT_NEAR(fill, 3, 1e-5f); }, [&] { EXPECT_EQ(fill, 4); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        int completed = 0;
        // Linear replaces the default ease so that checkMid can expect plain averages.
        TweenHandle h = c.make().ease(Ease::Linear).onComplete([&] { ++completed; });
        run(0.5f);
        c.checkMid();
        EXPECT_TRUE(h.isActive());
        // Overshoots to 1.25 s, so checkEnd also shows that the surplus time does not carry the
        // value past its target.
        run(0.75f);
        c.checkEnd();
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(h.isActive());
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheStartIsReadWhenTheDelayEnds) {
    Tween::localMoveTo(node, {8, 0, 0}, 1).delay(0.5f);
    run(0.25f);
    EXPECT_EQ(node->localPosition, Vec3::zero());
    node->localPosition = {4, 0, 0};  // moved by someone else while the tween waits
    // The delay ends exactly here. The start is read now, as 4, and nothing has moved yet.
    run(0.25f);
    EXPECT_EQ(node->localPosition, Vec3(4, 0, 0));
    run(0.5f);  // half way: OutQuad gives 0.75
    // 4 + (8 - 4) * 0.75 = 7. A start read at creation would have given 6.
    EXPECT_NEAR(node->localPosition.x, 7, 1e-5f);
    run(0.5f);
    EXPECT_EQ(node->localPosition.x, 8);
}

TEST_F(TweenTest, FromAndRelative) {
    node->localScale = {2, 2, 2};
    // from() replaces the current scale of 2 as the start, so a quarter of the way from 0 to 1 is
    // 0.25.
    Tween::scaleTo(node, 1.f, 1).from(0.f).ease(Ease::Linear);
    node->localPosition = {0, 20, 0};
    // relative() makes 100 an offset: the target is 20 + 100 = 120, and a quarter of the way is 20
    // + 25 = 45.
    Tween::localMoveY(node, 100, 1).relative().ease(Ease::Linear);
    run(0.25f);
    expectVec(node->localScale, {0.25f, 0.25f, 0.25f});
    EXPECT_NEAR(node->localPosition.y, 45, 1e-4f);
    run(1);
    EXPECT_EQ(node->localScale, Vec3::one());
    EXPECT_EQ(node->localPosition, Vec3(0, 120, 0));
}

TEST_F(TweenTest, RestartAndYoyoLoops) {
    struct Case {
        LoopType type;
        float at1_25, end;
    };
    // At 1.25 s the second loop is a quarter done: Restart is at 2.5 again, while Yoyo is coming
    // back from 10 and is at 7.5. After two loops Restart rests on the target and Yoyo on the
    // start.
    for (const Case& c : {Case{LoopType::Restart, 2.5f, 10}, Case{LoopType::Yoyo, 7.5f, 0}}) {
        SCOPED_TRACE(int(c.type));
        node->localPosition = {};
        int steps = 0, completed = 0;
        auto h = Tween::localMoveX(node, 10, 1).ease(Ease::Linear).loops(2, c.type);
        h.onStepComplete([&] { ++steps; }).onComplete([&] { ++completed; });
        run(1.25f);
        EXPECT_NEAR(node->localPosition.x, c.at1_25, 1e-4f);
        EXPECT_EQ(steps, 1);
        run(1);
        EXPECT_EQ(node->localPosition.x, c.end);
        // The last loop counts as a step too, so onStepComplete fires twice and onComplete once.
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(h.isActive());
    }
}

TEST_F(TweenTest, EndlessYoyoKeepsGoing) {
    int steps = 0;
    auto h = Tween::scaleTo(node, 1.5f, 1).ease(Ease::Linear).loops(-1, LoopType::Yoyo).onStepComplete([&] {
        ++steps;
    });
    run(0.25f, 45);  // 11.25 s: the twelfth loop runs backwards
    EXPECT_TRUE(h.isPlaying());
    EXPECT_EQ(steps, 11);
    // Eleven loops are done and the twelfth is a quarter of the way back from 1.5 to 1, so 1.5 -
    // 0.125 = 1.375.
    EXPECT_NEAR(node->localScale.x, 1.375f, 1e-4f);
}

TEST_F(TweenTest, KillLeavesTheValueOrCompletes) {
    int completed = 0;
    auto a = Tween::localMoveX(node, 10, 1).ease(Ease::Linear).onComplete([&] { ++completed; });
    run(0.5f);
    a.kill();
    run(1);
    // Killed halfway, x keeps its value of 5 however much time follows.
    EXPECT_EQ(node->localPosition.x, 5);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(a.isActive());

    auto b =
        Tween::localMoveX(node, 20, 1).delay(5).loops(3, LoopType::Yoyo).onComplete([&] { ++completed; });
    b.kill(true);  // still in its delay: jumps over it and over all loops
    // Three yoyo loops go there, back and there again, so completing ends on 20; an even number
    // would end on the start.
    EXPECT_EQ(node->localPosition.x, 20);
    EXPECT_EQ(completed, 1);

    auto c = Tween::localMoveX(node, 30, 1).ease(Ease::Linear).loops(-1).onComplete([&] { ++completed; });
    run(2.5f);
    // Endless loops have no last end to jump to. This one is halfway through its third loop and
    // finishes on 30, calling onComplete once.
    c.kill(true);  // an endless tween ends its current loop
    EXPECT_EQ(node->localPosition.x, 30);
    EXPECT_EQ(completed, 2);
}

TEST_F(TweenTest, KillByNodeStopsOnlyThatNodesTweens) {
    SceneNode* other = scene.createRoot("Other");
    int completed = 0;
    Tween::localMoveX(node, 10, 1).onComplete([&] { ++completed; });
    Tween::scaleTo(node, 2.f, 1).onComplete([&] { ++completed; });
    Tween::scaleTo(other, 2.f, 1);
    // Returns how many tweens were stopped. No update has run yet, so the node's scale is still 1
    // below.
    EXPECT_EQ(Tween::kill(node), 2);
    EXPECT_FALSE(Tween::isTweening(node));
    EXPECT_TRUE(Tween::isTweening(other));
    run(2);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(node->localScale, Vec3::one());
    EXPECT_EQ(other->localScale, Vec3(2, 2, 2));

    Tween::localMoveX(node, 10, 1).onComplete([&] { ++completed; });
    // With completion, the node's tween jumps to its target and calls onComplete before kill
    // returns, with no update in between.
    EXPECT_EQ(Tween::kill(node, true), 1);
    EXPECT_EQ(node->localPosition.x, 10);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DestroyedOwnerOrTargetEndsTheTweenSilently) {
    SceneNode* doomed = scene.createRoot("Doomed");
    auto* tint = node->addComponent<Tint>();
    int completed = 0;
    auto onDoomed = Tween::localMoveX(doomed, 10, 1).onComplete([&] { ++completed; });
    // Owned by node but driving tint, so this covers a target that dies while the owner lives on;
    // the move above covers the owner.
    auto onTint = Tween::fadeTo(*tint, node, 0, 1).onComplete([&] { ++completed; });
    run(0.5f);
    doomed->destroy();  // reads as destroyed at once, freed at the end of the frame
    tint->destroy();
    // The first update meets objects that are only marked as destroyed, the second runs after they
    // have been flushed. Neither may complete the tweens.
    run(1);
    scene.flushDestroyed();
    run(1);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(onDoomed.isActive());
    EXPECT_FALSE(onTint.isActive());
    EXPECT_EQ(TweenManager::instance().activeCount(), 0u);
}

TEST_F(TweenTest, AnOwnerOrTargetDeletedOutrightEndsTheTween) {
    // Nodes outside any scene are freed at once, with no destroy flag to read first.
    auto loose = std::make_unique<SceneNode>("Loose");
    auto painted = std::make_unique<SceneNode>("Painted");
    auto* tint = painted->addComponent<Tint>();
    auto onLoose = Tween::localMoveX(loose.get(), 10, 1);
    // The fade's owner is node, which survives; only its target goes away with painted.
    auto onTint = Tween::fadeTo(*tint, node, 0, 1);
    auto onNode = Tween::localMoveX(node, 10, 1);
    run(0.25f);
    loose.reset();
    painted.reset();
    run(0.25f);
    EXPECT_FALSE(onLoose.isActive());
    EXPECT_FALSE(onTint.isActive());
    EXPECT_TRUE(onNode.isActive());
    // Only the move on node is left, and it carries on undisturbed by the two that ended beside
    // it.
    EXPECT_EQ(TweenManager::instance().activeCount(), 1u);
    EXPECT_NEAR(node->localPosition.x, 7.5f, 1e-4f);  // out-quad, halfway
}

TEST_F(TweenTest, ShakeWobblesAndEndsOnTheOriginalScale) {
    // Not the default scale, so a shake that ended on 1 instead of the scale it found would fail.
    node->localScale = {1.5f, 1.5f, 1};
    int completed = 0;
    Tween::shakeScale(node, 0.3f, 1, 10, 90, true).onComplete([&] { ++completed; });
    float maxOffset = 0;
    for (int i = 0; i < 30; ++i) {
        run(0.01f);
        maxOffset = std::max(maxOffset, Vec3::distance(node->localScale, {1.5f, 1.5f, 1}));
    }
    // Thirty additions of 0.01f need not add up to exactly 0.3f, so one more frame makes sure the
    // shake has ended.
    run(0.01f);
    // The lower bound proves that it moved at all, the upper one that it stayed within a distance
    // of 1.
    EXPECT_GT(maxOffset, 0.3f);
    EXPECT_LE(maxOffset, 1.0f + 1e-4f);
    EXPECT_EQ(node->localScale, Vec3(1.5f, 1.5f, 1));
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, CallbacksMayKillAndCreateTweens) {
    SceneNode* other = scene.createRoot("Other");
    TweenHandle victim = Tween::localMoveX(other, 10, 10);
    TweenHandle spawned;
    // This callback runs inside the manager's update, so it changes the set of tweens while that
    // set is being worked through.
    Tween::scaleTo(node, 2.f, 0.5f).onComplete([&] {
        victim.kill();
        Tween::kill(node);  // the completing tween itself: harmless
        spawned = Tween::localMoveY(node, 4, 1).ease(Ease::Linear);
    });
    run(0.5f);
    EXPECT_FALSE(victim.isActive());
    EXPECT_TRUE(spawned.isActive());
    EXPECT_EQ(node->localPosition.y, 0);  // created during update: first moves next update
    run(0.5f);
    EXPECT_EQ(node->localPosition.y, 2);

    // A tween that kills itself from its step callback stops there; clearing from a callback is safe.
    int steps = 0;
    // Declared before the tween is made because the callback refers to it; by the time the
    // callback fires, the handle has been assigned.
    TweenHandle self;
    self = Tween::localMoveX(node, 1, 0.25f).loops(-1).onStepComplete([&] {
        if (++steps == 2) self.kill();
    });
    // Clears everything in the third of the four frames. The self-killing tween has already
    // stopped in the second, so its count of 2 comes from its own kill.
    Tween::scaleTo(other, 3.f, 0.75f).onComplete([] { TweenManager::instance().clear(); });
    run(0.25f, 4);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(TweenManager::instance().activeCount(), 0u);
    EXPECT_FALSE(spawned.isActive());
}

TEST_F(TweenTest, OldHandlesNeverReachRecycledTweens) {
    auto old = Tween::localMoveX(node, 10, 0.25f);
    run(0.5f);  // done and recycled
    auto fresh = Tween::localMoveY(node, 10, 1).ease(Ease::Linear);
    // Neither call may reach the newer tween, even if it took over the finished one's place.
    // Chaining on a dead handle must still work.
    old.ease(Ease::InQuad).kill();
    EXPECT_FALSE(old.isActive());
    EXPECT_TRUE(fresh.isActive());
    run(0.5f);
    // Halfway on a linear curve gives 5; had the InQuad got through, it would be 2.5.
    EXPECT_EQ(node->localPosition.y, 5);
    // A handle that never had a tween reads as inactive.
    EXPECT_FALSE(TweenHandle{}.isActive());
}

TEST_F(TweenTest, PausedTweenHoldsUntilPlayed) {
    auto h = Tween::localMoveX(node, 10, 1).ease(Ease::Linear);
    run(0.25f);
    h.pause();
    run(1);
    EXPECT_EQ(node->localPosition.x, 2.5f);
    EXPECT_TRUE(h.isActive());
    EXPECT_FALSE(h.isPlaying());
    h.play();
    // The second spent paused does not count: elapsed time goes from 0.25 to 0.5, so x is 5.
    run(0.25f);
    EXPECT_EQ(node->localPosition.x, 5);
}

TEST_F(TweenTest, ReducedMotionEndsBouncesShakesAndLoopsAtOnceButPlaysGlidesAndFades) {
    struct Case {
        const char* name;
        std::function<TweenHandle(SceneNode*, Tint&)> make;
        // True where reduced motion should end the tween in its first update. Fades play on even
        // when they loop, and so does a plain move; loops of movement, overshooting eases, shakes
        // and scale sequences do not.
        bool skipped;
    } cases[] = {
        {"glide",
         [](SceneNode* n, Tint&) {
             return Tween::moveTo(n, {2, 0, 0}, 1);
         },
         false},
        {"fade", [](SceneNode* n, Tint& t) { return Tween::fadeTo(t, n, 0, 1); }, false},
        {"fade loop",
         [](SceneNode* n, Tint& t) { return Tween::fadeTo(t, n, 0, 1).loops(-1, LoopType::Yoyo); }, false},
        {"hop",
         [](SceneNode* n, Tint&) {
             return Tween::moveTo(n, {0, 1, 0}, 0.3f).loops(2, LoopType::Yoyo);
         },
         true},
        {"endless bob",
         [](SceneNode* n, Tint&) { return Tween::localMoveY(n, 1, 1).loops(-1, LoopType::Restart); }, true},
        {"spring", [](SceneNode* n, Tint&) { return Tween::scaleTo(n, 2.0f, 1).ease(Ease::OutBack); }, true},
        {"shake", [](SceneNode* n, Tint&) { return Tween::shakeScale(n, 1); }, true},
        {"squash",
         [](SceneNode* n, Tint&) {
             return Tween::sequence(n)
                 .append(Tween::scaleTo(n, Vec3(1.2f, 0.8f, 1), 0.1f))
                 .append(Tween::scaleTo(n, Vec3(1, 1, 1), 0.1f));
         },
         true},
    };
    for (bool reduced : {false, true}) {
        // clear() in the loop below drops tweens but leaves this setting alone, so it holds for
        // all the cases.
        TweenManager::instance().setReducedMotion(reduced);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (reduced ? " reduced" : ""));
            // Most cases are still running when their checks are done, and a leftover would make
            // isTweening true for the next one.
            TweenManager::instance().clear();
            node->localPosition = {};
            node->localScale = Vec3::one();
            auto* tint = node->addComponent<Tint>();
            bool completed = false;
            TweenHandle t = c.make(node, *tint);
            t.onComplete([&completed] { completed = true; });
            // Shorter than any case's full run, so without reduced motion all of them must still
            // be active.
            run(0.05f);
            bool gone = reduced && c.skipped;
            EXPECT_EQ(Tween::isTweening(node), !gone);
            if (gone) {
                // Ends where it would have ended, callbacks and all (an endless one just stops).
                EXPECT_FLOAT_EQ(node->localScale.x, c.name == std::string("spring") ? 2 : 1);
                // The hop's two yoyo loops bring it back to its start, and the endless bob stops
                // at its start instead of at y 1.
                expectVec(node->localPosition, Vec3());
                if (c.name != std::string("endless bob")) {
                    EXPECT_TRUE(completed);
                }
            }
        }
    }
    // The setting belongs to the shared manager, and later tests expect bounces and loops to play.
    TweenManager::instance().setReducedMotion(false);
}
