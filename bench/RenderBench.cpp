#include <benchmark/benchmark.h>

#include <string>

#include "platform/render/Camera.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Text.hpp"

using namespace engine;

namespace {
// Built with += only: GCC 12 warns falsely on literal + std::string at -O3.
std::string cat(const char* a, long n, const char* b = "") {
    std::string s(a);
    s += std::to_string(n);
    s += b;
    return s;
}

// A busy board: 300 dogs and tiles over four layers and 60 HUD labels, at the default window size.
void buildScene(Scene& scene, std::vector<Text*>& labels) {
    SceneNode* cam = scene.createRoot("MainCamera");
    cam->tag = "MainCamera";
    cam->localPosition = {0, 0, -10};
    cam->addComponent<Camera>()->orthographicSize = 5;
    SceneNode* world = scene.createRoot("World");
    const char* sprites[] = {"Sprites/Gallery/tile", "Sprites/Gallery/dog", "Sprites/Gallery/basket"};
    const char* layers[] = {"Default", "UnitObject", "BoxObject", "UnderSea"};
    for (int i = 0; i < 300; ++i) {
        SceneNode* n = world->createChild(cat("Item", i));
        // Sixteen columns with x from -2.4 to 2.4 and nineteen rows with y from -4.5 to 4.14. Both
        // steps are smaller than the 0.6 sprite size, so neighbours overlap.
        n->localPosition = {-2.4f + 0.32f * static_cast<float>(i % 16),
                            -4.5f + 0.48f * static_cast<float>(i / 16), 0};
        auto* r = n->addComponent<SpriteRenderer>();
        // 3 and 4 share no factor, so all twelve pairs of sprite and layer occur, 25 times each,
        // and consecutive items differ in both.
        r->sprite = sprites[i % 3];
        r->sortingLayerName = layers[i % 4];
        r->size = Vec2{0.6f, 0.6f};
    }
    SceneNode* canvas = scene.createRoot("Hud");
    canvas->rectTransform();
    canvas->addComponent<Canvas>();
    for (int i = 0; i < 60; ++i) {
        SceneNode* n = canvas->createChild(cat("Label", i));
        auto& rt = n->rectTransform();
        rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
        rt.anchoredPosition = {-160.0f + 320.0f * static_cast<float>(i % 2),
                               -540.0f + 36.0f * static_cast<float>(i / 2)};
        rt.sizeDelta = {300, 34};
        auto* t = n->addComponent<Text>();
        // The texts run from +1000|sec to +3183|sec without a repeat, so no two labels could share
        // one rasterised text.
        t->text = cat("+", 1000 + i * 37, "|sec");
        t->fontSize = 26;
        t->outline = i % 3 == 0;
        labels.push_back(t);
    }
}

void runFrames(benchmark::State& state, bool changeOneLabel) {
    Resources::setRoot(SNOUTVILLE_SOURCE_ASSETS);
    Renderer renderer;
    if (!renderer.open({.width = 540, .height = 960, .headless = true})) {
        state.SkipWithError("no renderer");
        return;
    }
    Scene scene;
    Scene::setCurrent(&scene);
    std::vector<Text*> labels;
    buildScene(scene, labels);
    renderer.setDamageTracking(false);  // a whole frame each time, as before tracking
    renderer.render(scene);             // warm the caches
    uint64_t before = Text::rasterizations();
    int64_t frame = 0;
    for (auto _ : state) {
        if (changeOneLabel) labels[0]->text = cat("", ++frame, " gold");
        renderer.render(scene);
    }
    uint64_t expected = changeOneLabel ? static_cast<uint64_t>(frame) : 0;
    // Rasterisations beyond the one changing label: must stay 0.
    state.counters["unchangedRasterized"] = static_cast<double>(Text::rasterizations() - before - expected);
    state.counters["drawCalls"] = renderer.lastDrawCalls();
    scene.clear();
    Scene::setCurrent(nullptr);
}
}  // namespace

// 300 sprites and 60 labels through the software renderer at 540 x 960.
static void BM_RenderFrame(benchmark::State& state) {
    runFrames(state, false);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same with the gold label changing every frame, as it does in play.
static void BM_RenderFrameChangingLabel(benchmark::State& state) {
    runFrames(state, true);
}
BENCHMARK(BM_RenderFrameChangingLabel)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
