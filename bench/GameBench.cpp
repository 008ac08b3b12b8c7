// The real game scene on a full board (every tile open, an item on each, the shop open): one
// frame's update and render, the save, the start, and how a frame grows with the items. The
// same figures come from `snoutville bench` on a player's machine.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "perf/Figures.hpp"
#include "perf/GameBoard.hpp"
#include "perf/Process.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/resources/Resources.hpp"

namespace {

constexpr float kDt = 1.0f / 60;

std::unique_ptr<perf::GameBoard> board(benchmark::State& state, perf::GameBoard::Options options = {}) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    engine::Resources::setRoot(SNOUTVILLE_SOURCE_ASSETS);
    auto b = std::make_unique<perf::GameBoard>(options);
    std::string error;
    if (!b->start(&error)) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    // Past the start's hops and slides, with every cache warm.
    for (int i = 0; i < 300; ++i) b->update(kDt);
    b->render();
    state.counters["items"] = b->itemCount();
    return b;
}

// Components, waits and tweens of one frame; allocations counted per frame. The median frame
// is a quiet one ("idle_allocs" must be 0); once a second the save and the screens' refreshes
// run, which the mean carries.
void BM_GameUpdate(benchmark::State& state) {
    auto b = board(state, {.scale = static_cast<int>(state.range(0))});
    if (!b) return;
    std::vector<double> allocs;
    for (auto _ : state) {
        uint64_t before = perf::allocationCount();
        b->update(kDt);
        allocs.push_back(static_cast<double>(perf::allocationCount() - before));
    }
    if (perf::allocationCounting()) {
        double total = 0;
        for (double a : allocs) total += a;
        state.counters["idle_allocs"] = perf::median(allocs);
        state.counters["mean_allocs"] = total / static_cast<double>(allocs.size());
    }
}
BENCHMARK(BM_GameUpdate)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// A minute of busy play (screens opened and closed, sorts, shuffles) per iteration, only the
// updates timed; "realtime" is game seconds per wall second.
void BM_GameScriptedRun(benchmark::State& state) {
    auto b = board(state);
    if (!b) return;
    double game = 0, wall = 0;
    for (auto _ : state) {
        double w = perf::scriptedRun(*b, 60);
        state.SetIterationTime(w);
        game += 60;
        wall += w;
    }
    state.counters["realtime"] = wall > 0 ? game / wall : 0;
}
BENCHMARK(BM_GameScriptedRun)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The software renderer drawing the whole scene at 540 x 960.
void BM_GameRender(benchmark::State& state) {
    auto b = board(state, {.scale = static_cast<int>(state.range(0))});
    if (!b) return;
    for (auto _ : state) {
        state.PauseTiming();
        b->update(kDt);
        state.ResumeTiming();
        b->render();
    }
}
BENCHMARK(BM_GameRender)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

// One frame of play by window, its update and its render (the whole frame): the phone, and the
// landscape layout at a handheld's 1280 x 800 and a full-HD monitor. 16.7 ms is a 60 Hz frame.
void BM_GameFrameByWindow(benchmark::State& state) {
    auto b =
        board(state, {.width = static_cast<int>(state.range(0)), .height = static_cast<int>(state.range(1))});
    if (!b) return;
    for (auto _ : state) {
        b->update(kDt);
        b->render();
    }
}
BENCHMARK(BM_GameFrameByWindow)
    ->Args({540, 960})
    ->Args({1280, 800})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// The island left alone, as a window shows it when nobody touches it (30 frames a second, only
// what changed painted): one frame's update and render. "painted_px" is the mean of the pixels
// a frame paints, "painted" the share of frames that paint at all.
void BM_GameIdleFrame(benchmark::State& state) {
    auto b = board(state, {.openScreen = false});
    if (!b) return;
    engine::Renderer* r = b->engine().renderer();
    if (!r) {
        state.SkipWithError("no renderer");
        return;
    }
    constexpr float kIdleDt = 1.0f / 30;
    for (int i = 0; i < 60; ++i) {
        b->update(kIdleDt);
        b->render(true);
    }
    double pixels = 0, painted = 0, frames = 0;
    for (auto _ : state) {
        b->update(kIdleDt);
        b->render(true);
        double px = 0;
        for (const SDL_Rect& d : r->lastDamage()) px += static_cast<double>(d.w) * d.h;
        pixels += px;
        painted += px > 0;
        ++frames;
    }
    state.counters["painted_px"] = frames > 0 ? pixels / frames : 0;
    state.counters["painted"] = frames > 0 ? painted / frames : 0;
}
BENCHMARK(BM_GameIdleFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// DatabaseManager.save() on the full board with the store's commit to its file; median per save.
void BM_GameSave(benchmark::State& state) {
    auto b = board(state);
    if (!b) return;
    std::vector<double> us;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        bool ok = b->save();
        us.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        if (!ok) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.counters["median_us"] = perf::median(us);
}
BENCHMARK(BM_GameSave)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// Scene start to the first drawn frame, on a fresh data folder each time.
void BM_GameStart(benchmark::State& state) {
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    engine::Resources::setRoot(SNOUTVILLE_SOURCE_ASSETS);
    for (auto _ : state) {
        state.PauseTiming();
        auto b = std::make_unique<perf::GameBoard>(perf::GameBoard::Options{.openScreen = false});
        std::string error;
        bool prepared = b->prepare(&error);
        state.ResumeTiming();
        if (!prepared || !b->start(&error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        b->render();
        state.PauseTiming();
        b.reset();  // the teardown is not the start's
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GameStart)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
