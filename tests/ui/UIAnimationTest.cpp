/*
 * Checks the small UI animations by running their go, back and go-and-back sequences on bare nodes
 * and sampling scale, rotation and colour at chosen times. Some tests start a sequence by calling
 * it, others through a trigger: the EveryTime loop, or pointer events sent by a relay on the node
 * or its parent. The sequence under way is held in _last_sequence, which gives its length and
 * tells whether it still runs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Image.hpp"
#include "platform/ui/PointerEventRelay.hpp"
#include "support/GameHarness.hpp"
#include "ui/UIBeat.hpp"
#include "ui/UICockHead.hpp"
#include "ui/UIFadeAlpha.hpp"
#include "ui/UISetColor.hpp"
#include "ui/UISizeup.hpp"
#include "ui/UITickTackX.hpp"
#include "ui/UITickTackY.hpp"

namespace {

using Trigger = UIAnimationBehaviour::TriggerTypes;

class UIAnimationTest : public ::testing::Test {
protected:
    GameHarness h{GameHarness::Options{.scene = ""}};

    void SetUp() override { ASSERT_TRUE(h.start()) << h.error(); }

    // Makes a node under the given parent, or a root of the scene when there is none.
    engine::SceneNode* element(const std::string& name, engine::SceneNode* parent = nullptr) {
        engine::SceneNode* n = parent ? parent->createChild(name) : h.scene().createRoot(name);
        n->rectTransform();
        return n;
    }
    // The trigger has to be set between adding the component and the first step, because start-up
    // runs in that step and acts on it, for instance by hooking up the pointer relay.
    template <class T>
    T* attach(engine::SceneNode* n, Trigger trigger) {
        T* a = n->addComponent<T>();
        a->TriggerType = trigger;
        h.step();  // start-up
        return a;
    }
};

}  // namespace

// Runs one full go and back per kind and checks both ends of its length: still playing 0.05 s
// before the end, finished 0.05 s after it. UIBeat, at 0.5 s, is sampled at 0.45 and 0.55.
TEST_F(UIAnimationTest, GoBackOfEachKindTakesItsTimeAndEndsAtRest) {
    struct Case {
        const char* kind;
        std::function<UIAnimationBehaviour*(engine::SceneNode*)> add;
        float seconds;
    } cases[] = {
        {"UIBeat", [](engine::SceneNode* n) { return n->addComponent<UIBeat>(); }, 0.5f},
        {"UISizeup", [](engine::SceneNode* n) { return n->addComponent<UISizeup>(); }, 0.7f},
        {"UICockHead", [](engine::SceneNode* n) { return n->addComponent<UICockHead>(); }, 0.4f},
        {"UITickTackX", [](engine::SceneNode* n) { return n->addComponent<UITickTackX>(); }, 2.0f},
        {"UITickTackY", [](engine::SceneNode* n) { return n->addComponent<UITickTackY>(); }, 2.0f},
        {"UIFadeAlpha", [](engine::SceneNode* n) { return n->addComponent<UIFadeAlpha>(); }, 0.5f},
        {"UISetColor", [](engine::SceneNode* n) { return n->addComponent<UISetColor>(); }, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        engine::SceneNode* n = element(c.kind);
        auto* img = n->addComponent<engine::Image>();
        UIAnimationBehaviour* a = c.add(n);
        h.step();
        a->PursueGoBack();
        EXPECT_NEAR(a->_last_sequence.duration(), c.seconds, 1e-4);
        h.advance(c.seconds - 0.05);
        EXPECT_TRUE(a->_last_sequence.isPlaying());
        h.advance(0.1);
        EXPECT_FALSE(a->_last_sequence.isActive());
        // All the properties are checked for every kind, so an animation that leaves a trace on
        // something it should not touch fails too.
        EXPECT_NEAR(n->localScale.x, 1, 1e-4);
        EXPECT_NEAR(n->localEulerAngles.x, 0, 1e-3);
        EXPECT_NEAR(n->localEulerAngles.y, 0, 1e-3);
        EXPECT_NEAR(n->localEulerAngles.z, 0, 1e-3);
        EXPECT_NEAR(img->color.a, 1, 1e-4);
        EXPECT_NEAR(img->color.r, 1, 1e-4);
    }
}

TEST_F(UIAnimationTest, EveryTimeBeatPulsesWithoutEnd) {
    engine::SceneNode* n = element("Shop");
    auto* beat = attach<UIBeat>(n, Trigger::EveryTime);
    float peak = 0;
    for (int i = 0; i < 90; ++i) {  // 1.5 s: three pulses
        h.step();
        // The highest scale over the whole run is kept, since the frame on which a pulse tops out
        // is not known beforehand.
        peak = std::max(peak, n->localScale.x);
    }
    EXPECT_NEAR(peak, 1.1f, 0.01f);
    EXPECT_TRUE(beat->_last_sequence.isPlaying());
    EXPECT_TRUE(beat->IsLoopPlay());
    EXPECT_FALSE(beat->IsTickTack());
}

// Releases the button 0.1 s into the growth, while the scale is between 1.01 and 1.15, and expects
// the way back to start from that very scale.
TEST_F(UIAnimationTest, ClickReleasedEarlyPlaysBackFromWhereGoStopped) {
    engine::SceneNode* n = element("Button");
    attach<UISizeup>(n, Trigger::Click);
    auto* relay = n->getComponent<engine::PointerEventRelay>();
    ASSERT_NE(relay, nullptr);  // added for the element
    relay->onPointerDown.invoke();
    h.advance(0.1);
    float stopped = n->localScale.x;
    EXPECT_GT(stopped, 1.01f);
    EXPECT_LT(stopped, 1.15f);
    relay->onPointerUp.invoke();
    h.step();
    // Equal is allowed, as a single step may hardly have moved the scale yet.
    EXPECT_LE(n->localScale.x, stopped);
    EXPECT_GT(n->localScale.x, 1.0f);  // no jump to rest or to the end of go
    h.advance(0.22);
    EXPECT_NEAR(n->localScale.x, 1.0f, 1e-4);
}

// With a relay already on the parent, the badge must not get one of its own; hovering anywhere the
// parent reports then tilts the badge.
TEST_F(UIAnimationTest, MouseEnterUsesTheParentsRelay) {
    engine::SceneNode* parent = element("Panel");
    auto* relay = parent->addComponent<engine::PointerEventRelay>();
    engine::SceneNode* badge = element("Badge", parent);
    attach<UICockHead>(badge, Trigger::MouseEnter);
    EXPECT_EQ(badge->getComponent<engine::PointerEventRelay>(), nullptr);
    relay->onPointerEnter.invoke();
    h.advance(0.1);
    EXPECT_NEAR(badge->localEulerAngles.z, 10, 0.5);
    relay->onPointerExit.invoke();
    // Longer than the tilt needs to return, so the angle is read at rest.
    h.advance(0.35);
    EXPECT_NEAR(badge->localEulerAngles.z, 0, 1e-3);
}

TEST_F(UIAnimationTest, TickTackRocksAboutItsAxis) {
    engine::SceneNode* n = element("Sign");
    auto* tick = attach<UITickTackX>(n, Trigger::None);
    tick->PursueGoBack();
    // The swing takes 2 s, so a quarter of it, 0.5 s, is one extreme at +30 degrees, and three
    // quarters, 1.5 s, the other at -30.
    h.advance(0.5);
    EXPECT_NEAR(n->localEulerAngles.x, 30, 0.5);
    h.advance(1.0);
    float x = n->localEulerAngles.x;
    // The angle may come back in the 0 to 360 range, where -30 reads as 330; anything above 180 is
    // brought down by 360 before comparing.
    EXPECT_NEAR(x > 180 ? x - 360 : x, -30, 0.5);
    EXPECT_NEAR(n->localEulerAngles.y, 0, 1e-3);
}

// Neither node nor child has an image here, so there is no colour to animate: the sequences come
// out with zero length, both for the looping trigger and for a direct call.
TEST_F(UIAnimationTest, FadeAndColourWithoutAGraphicDoNothing) {
    engine::SceneNode* n = element("Bare");
    auto* fade = attach<UIFadeAlpha>(n, Trigger::EveryTime);
    auto* tint = attach<UISetColor>(n, Trigger::None);
    tint->PursueGo();
    h.advance(0.3);
    EXPECT_NEAR(fade->_last_sequence.duration(), 0, 1e-6);
    EXPECT_NEAR(tint->_last_sequence.duration(), 0, 1e-6);
}

TEST_F(UIAnimationTest, FadeGoesToItsAlphaOnTheGraphic) {
    engine::SceneNode* n = element("Glow");
    auto* img = n->addComponent<engine::Image>();
    auto* fade = attach<UIFadeAlpha>(n, Trigger::None);
    // Go alone leaves the image at alpha 0 until back is called. Each wait of 0.3 s outlasts its
    // half of the 0.5 s go and back.
    fade->PursueGo();
    h.advance(0.3);
    EXPECT_NEAR(img->color.a, 0, 1e-4);
    fade->PursueBack();
    h.advance(0.3);
    EXPECT_NEAR(img->color.a, 1, 1e-4);
}
