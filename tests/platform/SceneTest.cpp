/*
 * Exercises the scene tree: component lifecycle, activation, deferred destruction, lookup by path
 * and type, reparenting, reloads and timed waits. Probe components append their id and the
 * callback name to a shared log, and the tests compare that log with the exact order expected. The
 * frame helper plays one turn of the main loop, so a test decides when starts, updates, waits and
 * destruction happen. Time, the Scheduler and the log outlive a single test and are cleared before
 * each.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/scene/Scene.hpp"
#include "platform/scene/Scheduler.hpp"
#include "platform/time/Time.hpp"

using namespace engine;

namespace {
// Global so that probes can still write while their node is being destroyed; tests clear it midway
// to look at one phase alone.
std::vector<std::string> g_log;

// Records each lifecycle callback as "id:callback". The order argument feeds executionOrder, where
// lower numbers run first.
struct Probe : Component {
    std::string id;
    int order = 0;
    explicit Probe(std::string i, int o = 0) : id(std::move(i)), order(o) {}
    int executionOrder() const override { return order; }
    void awake() override { g_log.push_back(id + ":awake"); }
    void onEnable() override { g_log.push_back(id + ":enable"); }
    void start() override { g_log.push_back(id + ":start"); }
    void update() override { g_log.push_back(id + ":update"); }
    void onDisable() override { g_log.push_back(id + ":disable"); }
    void onDestroy() override { g_log.push_back(id + ":destroy"); }
};

// Builds Root/A/B/C with "late" (10) on Root and "early" (-100) on A. The parent's probe is added
// first but must run second, so a log that starts with "early" can only come from the execution
// order, not from the tree order.
std::unique_ptr<SceneNode> tree() {
    auto root = std::make_unique<SceneNode>("Root");
    root->addComponent<Probe>("late", 10);
    auto* a = root->createChild("A");
    a->addComponent<Probe>("early", -100);
    a->createChild("B")->createChild("C");
    return root;
}

// Time moves first so that waits are measured against the new frame, and destroyed nodes are
// flushed last so that they last until the frame ends.
void frame(Scene& s) {
    Time::advance(1.0f / 60);
    s.runStarts();
    s.update();
    s.lateUpdate();
    Scheduler::instance().runDue();
    s.flushDestroyed();
}
}  // namespace

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        Time::reset();
        // Waits left over from another test could call lambdas whose captured locals are gone.
        Scheduler::instance().clear();
    }
};

TEST_F(SceneTest, LifecycleRunsInExecutionOrderAndAllAwakeBeforeAnyEnable) {
    Scene s;
    s.addRoot(tree());
    EXPECT_EQ(g_log, (std::vector<std::string>{"early:awake", "late:awake", "early:enable", "late:enable"}));
    // No start has been logged so far: adding a tree awakes and enables it, while start waits for
    // the next frame.
    g_log.clear();
    frame(s);
    EXPECT_EQ(g_log, (std::vector<std::string>{"early:start", "late:start", "early:update", "late:update"}));
}

TEST_F(SceneTest, InactiveSubtreeAwakesOnFirstActivationAndNotBefore) {
    Scene s;
    auto root = tree();
    root->find("A")->setActive(false);
    // A node's find still returns a child that is switched off. The pointer stays good below
    // because only ownership of the root moves into the scene.
    SceneNode* a = root->find("A");
    s.addRoot(std::move(root));
    EXPECT_EQ(g_log, (std::vector<std::string>{"late:awake", "late:enable"}));
    g_log.clear();
    // Awake comes once, with the first activation; later switches log only enable and disable. No
    // frame runs here, so no start or update appears.
    a->setActive(true);
    a->setActive(false);
    a->setActive(true);
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"early:awake", "early:enable", "early:disable", "early:enable"}));
}

TEST_F(SceneTest, DestructionIsDeferredAndRefsReadNullAfterwards) {
    Scene s;
    SceneNode* root = s.addRoot(tree());
    SceneNode* a = root->find("A");
    Ref<SceneNode> ref(a);
    Ref<Probe> probe(a->getComponent<Probe>());
    frame(s);
    g_log.clear();
    a->destroy();
    EXPECT_TRUE(ref);  // still there until the end of the frame
    // Lookups stop seeing the node as soon as destroy is called, while the Ref still holds.
    EXPECT_EQ(root->find("A"), nullptr);
    frame(s);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probe);
    EXPECT_EQ(root->childCount(), 0u);
    // "early" gets no update in its last frame, and its disable and destroy follow "late:update"
    // because they wait for the flush.
    EXPECT_EQ(g_log, (std::vector<std::string>{"late:update", "early:disable", "early:destroy"}));
}

TEST_F(SceneTest, PathsAndFindObjectOfType) {
    Scene s;
    s.addRoot(tree());
    ASSERT_NE(s.find("/Root/A/B/C"), nullptr);
    // The leading slash is optional when searching, but path() includes it.
    EXPECT_EQ(s.find("Root/A/B/C")->path(), "/Root/A/B/C");
    EXPECT_EQ(s.find("**/C"), s.find("Root/A/B/C"));
    EXPECT_EQ(s.find("Root/A/X"), nullptr);
    EXPECT_EQ(s.find("Nope"), nullptr);
    // "late" is found first because it sits higher in the tree, although "early" has the lower
    // execution order.
    EXPECT_EQ(s.findObjectOfType<Probe>()->id, "late");
    s.find("Root/A")->setActive(false);
    // C itself was not switched off; its inactive ancestor A is enough to hide it.
    EXPECT_EQ(s.find("**/C"), nullptr);
    EXPECT_EQ(s.findObjectsOfType<Probe>().size(), 1u);
    // Passing true includes components on inactive nodes.
    EXPECT_EQ(s.findObjectsOfType<Probe>(true).size(), 2u);
}

TEST_F(SceneTest, ReparentingKeepsWorldPosition) {
    Scene s;
    SceneNode* p = s.createRoot("P");
    p->localPosition = {10, 0, 0};
    p->localScale = {2, 2, 1};
    SceneNode* c = s.createRoot("C");
    c->localPosition = {4, 6, 0};
    // Keeping the world position means undoing the parent's offset and scale: x becomes (4 - 10) /
    // 2 = -3, while the world x stays 4.
    c->setParent(p, true);
    EXPECT_FLOAT_EQ(c->position().x, 4);
    EXPECT_FLOAT_EQ(c->position().y, 6);
    EXPECT_FLOAT_EQ(c->localPosition.x, -3);
    // C now belongs to P, so P is the one root left.
    EXPECT_EQ(s.roots().size(), 1u);
}

TEST_F(SceneTest, ReloadKeepsPersistentRootsAndRebuilds) {
    Scene s;
    int builds = 0;
    s.setBuilder([&](Scene& sc) {
        ++builds;
        sc.createRoot("Fresh");
    });
    s.createRoot("Kept")->dontDestroyOnLoad();
    s.createRoot("Dropped");
    s.reload();
    s.performReloadIfRequested();
    // One build in total, so neither setting the builder nor creating roots by hand runs it as
    // well.
    EXPECT_EQ(builds, 1);
    EXPECT_NE(s.find("Kept"), nullptr);
    EXPECT_NE(s.find("Fresh"), nullptr);
    EXPECT_EQ(s.find("Dropped"), nullptr);
}

TEST_F(SceneTest, WaitsFireOnALaterFrameInOrderAndNeverForADestroyedOwner) {
    Scene s;
    SceneNode* owner = s.createRoot("Owner");
    SceneNode* doomed = s.createRoot("Doomed");
    std::vector<std::string> fired;
    // The longer delay is registered first, so the firing order checked below can't be the order
    // of registration.
    Scheduler::instance().wait(owner, 0.2, [&] { fired.push_back("0.2"); });
    Scheduler::instance().wait(owner, 0.1, [&] { fired.push_back("0.1"); });
    Scheduler::instance().wait(owner, 0, [&] { fired.push_back("0"); });
    Scheduler::instance().wait(doomed, 0, [&] { fired.push_back("doomed"); });
    doomed->destroy();
    s.flushDestroyed();
    EXPECT_TRUE(fired.empty());  // nothing at once
    // One frame adds 1/60 s, about 0.017, so only the wait of 0 is due; the 0.3 s added next
    // passes both 0.1 and 0.2.
    frame(s);
    EXPECT_EQ(fired, (std::vector<std::string>{"0"}));
    // One long frame makes both due together: they still fire in order of their delay.
    Time::advance(0.3f);
    Scheduler::instance().runDue();
    EXPECT_EQ(fired, (std::vector<std::string>{"0", "0.1", "0.2"}));
}

// Components that only run when they have an update of their own are skipped by a list; a
// disabled and re-enabled one, or one added to a live tree, must be back in it.
TEST_F(SceneTest, UpdatesReachComponentsAddedOrReenabledBetweenFrames) {
    Scene s;
    SceneNode* root = s.addRoot(tree());
    frame(s);
    SceneNode* c = root->find("A/B/C");
    auto* added = c->addComponent<Probe>("added");
    frame(s);
    root->find("A")->setActive(false);
    // A whole frame passes with A inactive, so both "early" and "added", which sits below A, must
    // drop out and come back.
    frame(s);
    g_log.clear();
    root->find("A")->setActive(true);
    // Switched off and on with no frame between, which must leave the component listed exactly
    // once.
    added->setEnabled(false);
    added->setEnabled(true);
    frame(s);
    // Counting shows a missing update as 0 and a component listed twice as 2.
    auto ran = [&](const std::string& id) { return std::count(g_log.begin(), g_log.end(), id + ":update"); };
    EXPECT_EQ(ran("early"), 1);
    EXPECT_EQ(ran("added"), 1);
    EXPECT_EQ(ran("late"), 1);
}
