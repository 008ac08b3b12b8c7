/*
 * Tests the way from a raw press to its receivers, along two routes. GestureManager turns a press
 * into an "onGesture" notification with the object hit and a point, which the Listener collects;
 * InputGestureManager calls its registered gestures in order, which the Recorder writes down.
 * Input is injected between steps, so a test decides exactly which frame sees which press, move or
 * release.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/hub/NotificationCenter.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/BoxCollider2D.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "presentation/GestureManager.hpp"
#include "presentation/InputGestureManager.hpp"
#include "presentation/TapWrapper.hpp"
#include "support/GameHarness.hpp"

using namespace engine;

namespace {
struct Heard {
    SceneNode* node;
    Vec3 point;
};

// Subscribes in awake, so it has to be in the scene before the first tap. It keeps the node and
// point of every post in order of arrival; the node is null when the press hit nothing.
struct Listener : Component {
    std::vector<Heard> heard;
    void awake() override {
        NotificationCenter::instance().addObserver(this, "onGesture", [this](const Notification& n) {
            heard.push_back({n.get<Ref<SceneNode>>("sceneNode").get(), n.get<Vec3>("vector3")});
        });
    }
};

// A gesture that records what it is told, in order.
struct Recorder : Component, InputGesture {
    int order = 0;
    // Returned as the answer when the manager asks whether this gesture takes the input; true lets
    // the calls through.
    bool wants = true;
    std::vector<std::string> calls;
    // A copy of the info from the latest call, so a test can look at it after the gesture has
    // ended.
    GestureInfo last;
    explicit Recorder(int o = 0) : order(o) {}
    int32_t Order() const override { return order; }
    bool IsGestureProcess(const GestureInfo&) override { return wants; }
    void OnGestureDown(const GestureInfo& i) override { note("down", i); }
    void OnGestureUp(const GestureInfo& i) override { note("up", i); }
    void OnGestureDrag(const GestureInfo& i) override { note("drag", i); }
    void OnGestureFlick(const GestureInfo& i) override { note("flick", i); }
    void note(const char* what, const GestureInfo& i) {
        calls.push_back(what);
        last = i;
    }
};

// 540 x 960 window, camera of half-height 5 at the origin: 96 pixels per world unit.
class GestureTest : public ::testing::Test {
protected:
    GameHarness h{GameHarness::Options{.scene = ""}};
    Listener* listener = nullptr;
    SceneNode* animal = nullptr;

    // The last step lets the new nodes start up before a test presses anything. The animal stands
    // at (1, 1), which is 96 pixels right of and 96 above the window centre.
    void SetUp() override {
        ASSERT_TRUE(h.start());
        SceneNode* cam = h.scene().createRoot("Main Camera");
        cam->tag = "MainCamera";
        cam->localPosition = {0, 0, -10};
        cam->addComponent<Camera>()->orthographicSize = 5;
        h.scene().createRoot("GestureManager")->addComponent<GestureManager>();
        listener = h.scene().createRoot("Listener")->addComponent<Listener>();
        animal = h.scene().createRoot("ANIMAL");
        animal->localPosition = {1, 1, 0};
        animal->addComponent<BoxCollider2D>();
        h.step();
    }
    // A press and release at a top-left window pixel, one frame each.
    void tap(float x, float y) {
        Input::injectMouseDown(x, y);
        h.step();
        Input::injectMouseUp(x, y);
        h.step();
    }
    SceneNode* uiPanel(const std::string& tag) {
        SceneNode* canvas = h.scene().createRoot("Canvas");
        canvas->addComponent<Canvas>();
        SceneNode* panel = canvas->createChild("Panel");
        panel->tag = tag;
        // It covers x 170 to 370 and y 380 to 580 of the window, so a tap at (270, 480) lands on
        // it.
        panel->rectTransform().sizeDelta = {200, 200};  // centred on the screen
        panel->addComponent<Image>();
        return panel;
    }
};
}  // namespace

TEST_F(GestureTest, APressOnABoardObjectPostsItAndEmptySpacePostsTheWorldPoint) {
    // Window y runs down and world y runs up, so one unit up is 480 - 96.
    tap(270 + 96, 480 - 96);  // the animal at world (1, 1)
    tap(270 - 192, 480);      // world (-2, 0): nothing there
    ASSERT_EQ(listener->heard.size(), 2u);
    EXPECT_EQ(listener->heard[0].node, animal);
    EXPECT_EQ(listener->heard[0].point, (Vec3{1, 1, 0}));
    EXPECT_EQ(listener->heard[1].node, nullptr);
    EXPECT_NEAR(listener->heard[1].point.x, -2, 1e-4);
    EXPECT_NEAR(listener->heard[1].point.y, 0, 1e-4);
    EXPECT_EQ(listener->heard[1].point.z, 0);
}

TEST_F(GestureTest, AHoldPostsOnceAndTwoPressesPostTwice) {
    Input::injectMouseDown(10, 10);
    // Thirty held frames must add nothing: the post comes from the press, not from the button
    // being down.
    h.step(30);
    Input::injectMouseUp(10, 10);
    h.step();
    EXPECT_EQ(listener->heard.size(), 1u);
    tap(10, 10);
    tap(20, 10);
    EXPECT_EQ(listener->heard.size(), 3u);
}

TEST_F(GestureTest, TheUiSwallowsPressesUnlessTaggedNoUiOrTicker) {
    struct Case {
        const char* tag;
        size_t posts;
    } cases[] = {{"", 0}, {"Untagged", 0}, {"NoUI", 1}, {"Ticker", 1}};
    for (const Case& c : cases) {
        SceneNode* panel = uiPanel(c.tag);
        h.step();
        listener->heard.clear();
        tap(270, 480);
        EXPECT_EQ(listener->heard.size(), c.posts) << "tag '" << c.tag << "'";
        // The parent is the canvas, so the panel goes with it. Left in place, it would lie under
        // the next case's panel and could swallow that tap.
        panel->parent()->destroy();
        h.step();
    }
}

TEST_F(GestureTest, TapWrapperCountsTheMouseAsOneFingerWhileHeld) {
    // Forces the mouse route, so the result does not depend on the machine the test runs on.
    Input::setTouchSupported(false);
    EXPECT_EQ(TapWrapper::getFingerCount(), 0);
    Input::injectMouseDown(5, 5);
    // With no frame run, the down edge can still be read; the full step further on ends it, and
    // only the held state remains.
    h.step(0);
    EXPECT_TRUE(TapWrapper::getMouseButtonDown());
    EXPECT_EQ(TapWrapper::getFingerCount(), 1);
    h.step();
    EXPECT_FALSE(TapWrapper::getMouseButtonDown());
    EXPECT_TRUE(TapWrapper::getMouseButton());
    Input::injectMouseUp(5, 5);
    h.step(0);
    EXPECT_TRUE(TapWrapper::getMouseButtonUp());
    EXPECT_EQ(TapWrapper::getFingerCount(), 0);
    // Lifts the forced setting again. The checks above are all EXPECT, so this line is reached
    // even when one of them fails.
    Input::setTouchSupported(std::nullopt);
}

TEST_F(GestureTest, GesturesAreKeptInOrderWithTiesInRegistrationOrder) {
    InputGestureManager* m = InputGestureManager::Instance();
    SceneNode* n = h.scene().createRoot("Gestures");
    Recorder* a = n->addComponent<Recorder>(5);
    Recorder* b = n->addComponent<Recorder>(5);
    Recorder* c = n->addComponent<Recorder>(9999);
    Recorder* d = n->addComponent<Recorder>(5);
    for (Recorder* r : {a, b, c}) m->RegisterGesture(r);
    // Registered after c and still placed before it: order 5 comes before 9999, and among equals
    // the later one goes behind a and b.
    m->RegisterGesture(d);
    EXPECT_EQ(m->gestures, (std::vector<InputGesture*>{a, b, d, c}));
    EXPECT_TRUE(m->UnregisterGesture(b));
    // The second call finds nothing to remove and says so by returning false.
    EXPECT_FALSE(m->UnregisterGesture(b));
    // All four recorders sit on this one node, so destroying it empties the list.
    a->node()->destroy();
    h.step(2);
    EXPECT_TRUE(m->gestures.empty());  // gone with their node
}

TEST_F(GestureTest, AStraightDragFlicksATurnedOneAndAStillPressDoNot) {
    InputGestureManager* m = InputGestureManager::Instance();
    Recorder* r = h.scene().createRoot("G")->addComponent<Recorder>();
    m->RegisterGesture(r);
    // Presses at the first point, moves to each further one with a frame apiece, releases at the
    // last, and tells whether a flick was reported. The calls are cleared first, so each drag is
    // judged alone.
    auto drag = [&](std::vector<Vec2> points) {
        r->calls.clear();
        Input::injectMouseDown(points[0].x, points[0].y);
        h.step();
        for (size_t i = 1; i < points.size(); ++i) {
            Input::injectMouseMove(points[i].x, points[i].y);
            h.step();
        }
        Input::injectMouseUp(points.back().x, points.back().y);
        h.step();
        return std::find(r->calls.begin(), r->calls.end(), "flick") != r->calls.end();
    };
    EXPECT_TRUE(drag({{100, 500}, {120, 500}, {140, 500}, {160, 500}, {180, 500}, {200, 500}, {220, 500}}));
    EXPECT_EQ(r->calls.front(), "down");
    // Right along the whole trace, then the last steps turn straight down.
    EXPECT_FALSE(drag({{100, 500}, {200, 500}, {300, 500}, {400, 500}, {400, 540}, {400, 580}, {400, 620}, {400, 660}}));
    // Two equal points are a press with one held frame: there is a trace, but it has no length.
    EXPECT_FALSE(drag({{100, 500}, {100, 500}}));
    EXPECT_NEAR(r->last.DragDistance.x, 0, 1e-6);
}

TEST_F(GestureTest, OnATouchDeviceALostFingerIsAdoptedOnlyWhenItBegins) {
    InputGestureManager* m = InputGestureManager::Instance();
    // Makes the manager read touches instead of the mouse.
    m->readTouch = true;
    Recorder* r = h.scene().createRoot("G")->addComponent<Recorder>();
    m->RegisterGesture(r);
    Input::injectTouch(7, TouchPhase::Began, 100, 100);
    h.step();
    Input::injectTouch(7, TouchPhase::Ended, 100, 100);
    h.step();
    EXPECT_EQ(r->calls, (std::vector<std::string>{"down", "up"}));  // no held frame: empty trace
    // -1 means that no finger is being followed, the state after a release.
    EXPECT_EQ(m->gestureInfo.TouchId, -1);
    r->calls.clear();
    // No finger has the id 99, so the manager has to look for a new one. Finger 8 is taken here
    // because it is just beginning.
    m->gestureInfo.TouchId = 99;  // tracking lost while finger 8 is already moving
    Input::injectTouch(8, TouchPhase::Began, 50, 50);
    h.step();
    Input::injectTouch(8, TouchPhase::Moved, 60, 50);
    // Lost again, but finger 8 is now in its Moved phase, so no second "down" may follow.
    m->gestureInfo.TouchId = 99;
    h.step();
    EXPECT_EQ(r->calls, (std::vector<std::string>{"down"}));
}
