#include <benchmark/benchmark.h>

#include "items/EffectManager.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/time/Time.hpp"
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
    // The frame that places a popup asked for, then one past its second of rise, which hands it
    // back to the pool.
    void place() {
        engine::Time::advance(1.0f / 60);
        fx->update();
    }
    void finishAll() {
        engine::Time::advance(EffectManager::LIFE + 0.1f);
        fx->update();
        engine::TweenManager::instance().update(1.1f);
    }
};
}  // namespace

// The steady state of a busy board: every popup comes from the pool.
static void BM_GoldPopupFromPool(benchmark::State& state) {
    Effects e;
    e.fx->showGold(e.animal, 1234);
    e.place();
    e.finishAll();
    for (auto _ : state) {
        e.fx->showGold(e.animal, 1234);
        e.place();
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
        e.place();
        state.PauseTiming();
        e.finishAll();
        for (const auto& c : e.fx->node()->children()) c->destroy();
        e.scene.flushDestroyed();
        e.fx->goldPooler.list.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GoldPopupFromTemplate);
