#include <benchmark/benchmark.h>

#include "items/EffectManager.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/tween/TweenManager.hpp"
#include "presentation/TemplateFinder.hpp"

using Tumblepaw::BoxItemModule::EffectManager;

namespace {
struct Effects {
    engine::Scene scene;
    EffectManager* fx = nullptr;
    engine::SceneNode* animal = nullptr;

    Effects() {
        engine::Resources::setRoot(SNOUTVILLE_SOURCE_ASSETS);
        Tumblepaw::TemplateFinder::clearCache();
        engine::Scene::setCurrent(&scene);
        fx = scene.createRoot("EffectManager")->addComponent<EffectManager>();
        animal = scene.createRoot("ANIMAL");
    }
    ~Effects() {
        scene.clear();
        engine::TweenManager::instance().clear();
        engine::Scene::setCurrent(nullptr);
    }
    // One frame past the popup's second of rise, which hands it back to the pool.
    static void finishAll() { engine::TweenManager::instance().update(1.1f); }
};
}  // namespace

// The steady state of a busy board: every popup comes from the pool.
static void BM_GoldPopupFromPool(benchmark::State& state) {
    Effects e;
    e.fx->showGold(e.animal, 1234);
    e.finishAll();
    for (auto _ : state) {
        e.fx->showGold(e.animal, 1234);
        e.finishAll();
    }
    state.counters["popups"] = static_cast<double>(e.fx->node()->childCount());
}
BENCHMARK(BM_GoldPopupFromPool);

// What the pool saves: a popup built from its template every time.
static void BM_GoldPopupFromTemplate(benchmark::State& state) {
    Effects e;
    for (auto _ : state) {
        e.fx->showGold(e.animal, 1234);
        state.PauseTiming();
        for (const auto& c : e.fx->node()->children()) c->destroy();
        e.scene.flushDestroyed();
        engine::TweenManager::instance().update(1.1f);
        e.fx->goldPooler.list.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GoldPopupFromTemplate);
