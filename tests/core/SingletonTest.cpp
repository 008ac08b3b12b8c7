/*
 * Checks two ways of reaching a single object by its type: i(), which looks for a live component
 * and gives null when there is none, and Instance(), which makes one on demand. The fixture makes
 * its own scene the current one first, because both are called without naming a scene. Its
 * reload() requests a scene reload and carries it out at once, so the last test can tell which
 * services come through.
 */
#include <gtest/gtest.h>

#include "core/ManagerBase.hpp"
#include "core/SingletonService.hpp"
#include "platform/scene/Scene.hpp"

using namespace engine;

namespace {
struct SampleManager : Tumblepaw::ManagerBase<SampleManager> {};
struct KeptService : Quillon::SingletonService<KeptService> {};
struct Dropped : Quillon::SingletonService<Dropped> {};
// "Service" must come after the first letter to count.
struct ServiceFirst : Quillon::SingletonService<ServiceFirst> {};

class SingletonTest : public ::testing::Test {
protected:
    Scene scene;
    void SetUp() override {
        // The builder adds nothing, so whatever is found after a reload either survived it or was
        // made on demand afterwards.
        scene.setBuilder([](Scene&) {});
        Scene::setCurrent(&scene);
    }
    void TearDown() override { Scene::setCurrent(nullptr); }
    void reload() {
        scene.reload();
        scene.performReloadIfRequested();
    }
};
}  // namespace

TEST_F(SingletonTest, ManagerFindsTheLiveComponentAndForgetsADestroyedOne) {
    EXPECT_EQ(SampleManager::i(), nullptr);
    auto* first = scene.createRoot("M")->addComponent<SampleManager>();
    EXPECT_EQ(SampleManager::i(), first);
    first->node()->destroy();
    scene.flushDestroyed();
    EXPECT_EQ(SampleManager::i(), nullptr);
    auto* second = scene.createRoot("M2")->addComponent<SampleManager>();
    EXPECT_EQ(SampleManager::i(), second);
}

TEST_F(SingletonTest, InstanceCreatesANodeNamedAfterTheTypeAndTheFirstOneWins) {
    KeptService* made = KeptService::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->node()->name, "KeptService");
    EXPECT_EQ(KeptService::Instance(), made);
    auto* second = scene.createRoot("Another")->addComponent<KeptService>();
    EXPECT_EQ(KeptService::Instance(), made);  // not replaced
    EXPECT_FALSE(second->isDestroyed());       // nor destroyed
}

TEST_F(SingletonTest, ReloadKeepsServicesByTypeNameOnly) {
    // A layout-placed component registers itself when created.
    auto* placed = scene.createRoot("Holder")->createChild("Deep")->addComponent<KeptService>();
    Dropped* dropped = Dropped::Instance();
    ServiceFirst* first = ServiceFirst::Instance();
    ASSERT_EQ(KeptService::Instance(), placed);
    // Dropped lacks "Service" in its name and ServiceFirst begins with it, so neither is kept. The
    // refs turn false once their objects are gone, which the raw pointers can't show.
    Ref<Dropped> droppedRef(dropped);
    Ref<ServiceFirst> firstRef(first);
    reload();
    EXPECT_EQ(KeptService::Instance(), placed);
    EXPECT_EQ(scene.find("Deep"), placed->node());  // moved to the root to survive
    EXPECT_FALSE(droppedRef);
    EXPECT_FALSE(firstRef);
    EXPECT_NE(Dropped::Instance(), nullptr);  // a fresh one on demand
}
