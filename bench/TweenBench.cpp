/*
 * Measures what tweens cost per frame while they run endlessly, singly or in sequences, and what
 * creating and finishing one costs. All three benchmarks use the one shared TweenManager, so each
 * clears it first, to drop leftovers, and again at the end, while the nodes its tweens point to
 * still exist. The two endless ones run one update before the timing and also report allocations
 * per frame.
 */
#include <benchmark/benchmark.h>

#include "perf/Process.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/tween/TweenManager.hpp"

using namespace engine;

namespace {
// Keeps its colour in a plain field, which gives fadeTo a target without any rendering.
struct Tint : Component, Colored {
    Color color;
    Color getColor() const override { return color; }
    void setColor(const Color& c) override { color = c; }
};

void reportAllocs(benchmark::State& state, long long before) {
    // An average over all timed frames: 5 allocations in 1000 frames show as 0.005, so even rare
    // ones are visible.
    state.counters["allocs_per_frame"] = benchmark::Counter(
        double(static_cast<long long>(perf::allocationCount()) - before) / double(state.iterations()));
}
}  // namespace

// 500 endless tweens of every kind, one per node, the way a busy board and HUD run them.
static void BM_Tween500(benchmark::State& state) {
    TweenManager::instance().clear();
    Scene scene;
    SceneNode* root = scene.createRoot("Root");
    float values[100] = {};
    for (int i = 0; i < 500; ++i) {
        SceneNode* n = root->createChild("N");
        // The remainder deals the five kinds out evenly, 100 nodes each.
        switch (i % 5) {
            case 0:
                Tween::moveTo(n, {1, 2, 0}, 2).loops(-1, LoopType::Yoyo);
                break;
            case 1:
                Tween::scaleTo(n, 1.3f, 2).ease(Ease::Linear).loops(-1, LoopType::Yoyo);
                break;
            case 2:
                Tween::localRotateTo(n, {0, 0, 30}, 1).ease(Ease::OutBack).loops(-1);
                break;
            case 3: {
                auto* t = n->addComponent<Tint>();
                Tween::fadeTo(*t, n, 0.5f, 1).loops(-1, LoopType::Yoyo);
                break;
            }
            default: {
                // i / 5 runs from 0 (i = 4) to 99 (i = 499), one slot per tween. The lambdas keep
                // this pointer, so the array must outlive the tweens.
                float* v = &values[i / 5];
                Tween::floatTo(
                    n, [v] { return *v; }, [v](float x) { *v = x; }, 1, 1.5f)
                    .loops(-1);
            }
        }
    }
    TweenManager::instance().update(1.0f / 60);
    // Taken after the untimed update, so neither set-up nor the first frame counts as a
    // steady-state allocation.
    const long long before = static_cast<long long>(perf::allocationCount());
    for (auto _ : state) TweenManager::instance().update(1.0f / 60);
    reportAllocs(state, before);
    benchmark::DoNotOptimize(values);
    TweenManager::instance().clear();
}
BENCHMARK(BM_Tween500)->Unit(benchmark::kMicrosecond);

// 100 looping three-step sequences (squash, stretch, settle).
static void BM_TweenSequences100(benchmark::State& state) {
    TweenManager::instance().clear();
    Scene scene;
    SceneNode* root = scene.createRoot("Root");
    for (int i = 0; i < 100; ++i) {
        SceneNode* n = root->createChild("N");
        // One round lasts 0.3 s, about 18 frames, and ends at scale one, so each round starts from
        // the same shape.
        Tween::sequence(n)
            .append(Tween::scaleTo(n, {1.2f, 0.8f, 1}, 0.1f))
            .append(Tween::scaleTo(n, {0.8f, 1.2f, 1}, 0.1f))
            .append(Tween::scaleTo(n, Vec3::one(), 0.1f))
            .appendCallback([] {})
            .loops(-1);
    }
    TweenManager::instance().update(1.0f / 60);
    const long long before = static_cast<long long>(perf::allocationCount());
    for (auto _ : state) TweenManager::instance().update(1.0f / 60);
    reportAllocs(state, before);
    TweenManager::instance().clear();
}
BENCHMARK(BM_TweenSequences100)->Unit(benchmark::kMicrosecond);

// Creating a tween and letting it finish: what a tap or a merge costs.
static void BM_TweenCreateAndFinish(benchmark::State& state) {
    TweenManager::instance().clear();
    Scene scene;
    SceneNode* n = scene.createRoot("N");
    for (auto _ : state) {
        // The 0.02 s update outlasts the 0.01 s tween, so it finishes within its own iteration and
        // tweens do not pile up.
        Tween::localMoveY(n, 1, 0.01f).onComplete([] {});
        TweenManager::instance().update(0.02f);
    }
    TweenManager::instance().clear();
}
BENCHMARK(BM_TweenCreateAndFinish)->Unit(benchmark::kMicrosecond);
