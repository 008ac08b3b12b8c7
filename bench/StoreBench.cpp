// The once-a-second save: nine records of 2-8 KB Base64 each, written and committed in one frame.
// The figure that matters is the per-frame median (counter "median_us"); the target is under 1 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/store/PreferenceStore.hpp"

namespace {

namespace fs = std::filesystem;

std::vector<std::pair<std::string, std::string>> records() {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::mt19937 rng(5);
    std::vector<std::pair<std::string, std::string>> r;
    for (int i = 0; i < 9; ++i) {
        std::string v(2048 + 768 * i, 'A');
        for (char& c : v) c = kAlphabet[rng() % 64];
        r.emplace_back("TEST__Record" + std::to_string(i), v);
    }
    return r;
}

// On the same disk as the real data folder, so that syncs cost what they cost for a player.
fs::path benchDir() {
    std::string tmpl = (fs::temp_directory_path() / "snoutville-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return {};
    return tmpl;
}

void reportPercentiles(benchmark::State& state, std::vector<double>& us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[us.size() * 99 / 100];
    state.counters["max_us"] = us.back();
}

// changed: every record differs from the last frame (the worst case); otherwise the frame
// rewrites the same values, as most seconds of play do.
template <bool Durable>
void saveFrame(benchmark::State& state, bool changed) {
    fs::path dir = benchDir();
    if (dir.empty()) {
        state.SkipWithError("no temp folder");
        return;
    }
    auto recs = records();
    std::vector<double> us;
    {
        engine::PreferenceStore store;
        if (!store.open(dir.string())) {
            state.SkipWithError("store did not open");
            return;
        }
        unsigned frame = 0;
        for (auto _ : state) {
            ++frame;
            auto t0 = std::chrono::steady_clock::now();
            for (auto& [key, value] : recs) {
                if (changed) value[frame % value.size()] = static_cast<char>('A' + frame % 26);
                store.setString(key, value);
            }
            bool ok = Durable ? store.flush() : store.commitFrame();
            auto t1 = std::chrono::steady_clock::now();
            if (!ok) {
                state.SkipWithError("commit failed");
                break;
            }
            us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    reportPercentiles(state, us);
}

void BM_CommitFrameNineChangedRecords(benchmark::State& s) {
    saveFrame<false>(s, true);
}
void BM_CommitFrameNineSameRecords(benchmark::State& s) {
    saveFrame<false>(s, false);
}
void BM_FlushNineChangedRecords(benchmark::State& s) {
    saveFrame<true>(s, true);
}

BENCHMARK(BM_CommitFrameNineChangedRecords)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_CommitFrameNineSameRecords)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_FlushNineChangedRecords)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
