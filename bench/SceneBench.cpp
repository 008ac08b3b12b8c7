/*
 * Times the scene's frame phases over a thousand nodes whose component does one small calculation,
 * so the scene's own overhead weighs heavily.
 */
#include <benchmark/benchmark.h>

#include "platform/scene/Scene.hpp"
#include "platform/time/Time.hpp"

using namespace engine;

namespace {
struct Spinner : Component {
    float angle = 0;
    void update() override { angle += Time::deltaTime() * 90.0f; }
};
}  // namespace

// A frame's component phases over 1,000 active nodes with one component each.
static void BM_SceneUpdate1000(benchmark::State& state) {
    Scene scene;
    SceneNode* root = scene.createRoot("Root");
    for (int i = 0; i < 1000; ++i) root->createChild("N")->addComponent<Spinner>();
    // Runs the components' first starts before the timing, so they are not charged to the first
    // frame.
    scene.runStarts();
    for (auto _ : state) {
        Time::advance(1.0f / 60);
        scene.runStarts();
        scene.update();
        scene.lateUpdate();
        scene.flushDestroyed();
    }
}
BENCHMARK(BM_SceneUpdate1000)->Unit(benchmark::kMicrosecond);
