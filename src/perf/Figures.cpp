/*
 * Measures how fast the game runs without a window and how much memory it takes, then formats the
 * figures as JSON or as text. measure starts fresh boards for the start time, uses one full board
 * for frames, allocations, saves and the scripted run, and ends with one board per scale. Game
 * time moves in fixed steps of kDt while the cost is read from a steady wall clock, so the work
 * per frame doesn't depend on the machine's speed. The order matters for memory: the peak is read
 * before the larger boards are started.
 */
#include "perf/Figures.hpp"

#include <chrono>
#include <cstdio>
#include <vector>

#include "board/MapManager.hpp"
#include "perf/GameBoard.hpp"
#include "perf/Process.hpp"
#include "platform/scene/Scene.hpp"
#include "services/DummyAdCanvas.hpp"
#include "ui/MissionCanvas.hpp"
#include "ui/UIAnimalListCanvas.hpp"
#include "ui/UIAnimalShopCanvas.hpp"
#include "ui/UISettingCanvas.hpp"

namespace perf {

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60;

// Wall time since t0 in the unit that scale picks: 1 for seconds, 1e3 for milliseconds, 1e6 for
// microseconds.
double since(Clock::time_point t0, double scale) {
    return std::chrono::duration<double>(Clock::now() - t0).count() * scale;
}

// Puts a prefix on the board's own message; error may be null when the caller doesn't want it.
bool startBoard(GameBoard& board, std::string* error) {
    std::string why;
    if (board.start(&why)) return true;
    if (error) *error = "the bench board didn't start: " + why;
    return false;
}

// Median update and render of a running board.
void timeFrames(GameBoard& board, int updates, int renders, double& updateUs, double& renderMs) {
    std::vector<double> us;
    us.reserve(static_cast<size_t>(updates));
    // Each frame is timed on its own, so a few slow ones, such as a frame that saves, hardly move
    // the median.
    for (int i = 0; i < updates; ++i) {
        auto t0 = Clock::now();
        board.update(kDt);
        us.push_back(since(t0, 1e6));
    }
    updateUs = median(us);
    board.render();  // textures and text are cached from the first drawing on
    std::vector<double> ms;
    for (int i = 0; i < renders; ++i) {
        // An untimed update goes before each drawing, so that successive pictures show a board
        // that has moved on by a frame.
        board.update(kDt);
        auto t0 = Clock::now();
        board.render();
        ms.push_back(since(t0, 1e3));
    }
    renderMs = median(ms);
}

std::string fixed(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

}  // namespace

double scriptedRun(GameBoard& board, double seconds) {
    using namespace Tumblepaw;
    engine::Scene& scene = board.engine().scene();
    auto step = [&](int n) {
        // The shop opens interstitials now and then; a player closes one before going on, and no
        // screen of the run opens under it.
        if (auto* ad = scene.findObjectOfType<QuillonAD::DummyAdCanvas>(true); ad && ad->isActive) ad->hide();
        // The steps form a cycle of eight in which a screen opened by one step is closed by the
        // next. Step 0 closes the shop that the board was started with and step 7 opens it again,
        // so the next cycle begins from the same state.
        switch (n % 8) {
            case 0:
                if (auto* s = UIModule::UIAnimalShopCanvas::find()) s->hide();
                break;
            case 1:
                if (auto* c = scene.findObjectOfType<UIModule::UIAnimalListCanvas>(true)) c->show();
                break;
            case 2:
                if (auto* c = scene.findObjectOfType<UIModule::UIAnimalListCanvas>(true)) c->hide();
                if (auto* m = MapManager::i()) m->sortList();
                break;
            case 3:
                if (auto* c = scene.findObjectOfType<MissionCanvas>(true)) c->show();
                break;
            case 4:
                if (auto* c = scene.findObjectOfType<MissionCanvas>(true)) c->hide();
                if (auto* m = MapManager::i()) m->randomList();
                break;
            case 5:
                if (auto* c = scene.findObjectOfType<UISettingCanvas>(true)) c->show();
                break;
            case 6:
                if (auto* c = scene.findObjectOfType<UISettingCanvas>(true)) c->hide();
                break;
            default:
                if (auto* s = UIModule::UIAnimalShopCanvas::find()) s->show();
                break;
        }
    };
    // The cast drops the fraction. As a float kDt is a hair above 1/60, so 600 seconds come to
    // 35999 frames, not 36000.
    const long frames = static_cast<long>(seconds / kDt);
    const long perSecond = static_cast<long>(1 / kDt);
    double wall = 0;
    for (long f = 0; f < frames; ++f) {
        // A step comes about every three seconds of game time, starting with the first frame. It
        // runs before the timer starts, so opening a screen isn't counted itself, but the updates
        // that follow from it are.
        if (f % (perSecond * 3) == 0) step(static_cast<int>(f / (perSecond * 3)));
        auto t0 = Clock::now();
        board.update(kDt);
        wall += since(t0, 1);
        // Drawn outside the timed part: the returned seconds hold updates alone.
        if (f % perSecond == 0) board.render();
    }
    return wall;
}

Budget Budget::quick() {
    Budget b;
    b.updateFrames = 30;
    b.renderFrames = 3;
    b.saves = 10;
    b.starts = 1;
    b.runSeconds = 3;
    b.scaleFrames = 10;
    // The scales are a plain array with defaults, so all three are set here; one left out would
    // keep its larger default.
    b.scales[0] = 1;
    b.scales[1] = 2;
    b.scales[2] = 4;
    return b;
}

bool measure(const Budget& budget, Figures& out, std::string* error) {
    // Clears what an earlier run left, the maps by scale included. After a failure out holds just
    // the figures reached so far.
    out = Figures{};
    out.machine = machineDescription();
    out.allocsCounted = allocationCounting();

    // Scene start to the first drawn frame, each on a fresh folder.
    std::vector<double> starts;
    for (int i = 0; i < budget.starts; ++i) {
        GameBoard board(GameBoard::Options{.openScreen = false, .language = budget.language});
        // Prepared before the timer starts, so making the folder and writing the records don't
        // count. startBoard prepares again, which returns at once because the folder exists.
        if (!board.prepare(error)) return false;
        auto t0 = Clock::now();
        if (!startBoard(board, error)) return false;
        board.render();
        starts.push_back(since(t0, 1e3));
    }
    out.startMs = median(starts);

    {
        // This board lives in its own block, so it is torn down before the scaled boards start;
        // the boards share the process-wide clock and store.
        GameBoard board(GameBoard::Options{.language = budget.language});
        if (!startBoard(board, error)) return false;
        out.items = board.itemCount();
        // Settle first: the hops and slides that the start kicked off end, the caches fill.
        for (int i = 0; i < 300; ++i) board.update(kDt);
        timeFrames(board, budget.updateFrames, budget.renderFrames, out.updateUs, out.renderMs);

        // Allocations frame by frame: the median frame is a quiet one; the mean carries the
        // once-a-second save and the screens' refreshes.
        std::vector<double> allocs;
        uint64_t total = 0;
        // At least 60 frames, about one second, so that even the 30 frames of a quick budget are
        // stretched to the length of a save period.
        const int idleFrames = std::max(60, budget.updateFrames);
        for (int i = 0; i < idleFrames; ++i) {
            uint64_t before = allocationCount();
            board.update(kDt);
            // The difference is taken before push_back, so the growth of the allocs vector itself
            // is not counted.
            uint64_t n = allocationCount() - before;
            total += n;
            allocs.push_back(static_cast<double>(n));
        }
        out.allocsPerIdleFrame = median(allocs);
        out.allocsPerFrameMean = static_cast<double>(total) / idleFrames;

        std::vector<double> saves;
        for (int i = 0; i < budget.saves; ++i) {
            auto t0 = Clock::now();
            board.save();
            saves.push_back(since(t0, 1e3));
        }
        out.saveMs = median(saves);

        double wall = scriptedRun(board, budget.runSeconds);
        // Game seconds per wall second: 600 seconds played in 0.5 seconds of updates give 1200. A
        // run without a timed frame gives 0 instead of a division by zero.
        out.realtimeFactor = wall > 0 ? budget.runSeconds / wall : 0;
        // A peak can't fall again, so reading it after the scaled boards would report their memory
        // instead of this board's.
        out.peakRssMb = peakRssMb();
    }

    for (int scale : budget.scales) {
        GameBoard board(GameBoard::Options{.scale = scale, .language = budget.language});
        if (!startBoard(board, error)) return false;
        for (int i = 0; i < 300; ++i) board.update(kDt);
        double us = 0, ms = 0;
        // A tenth as many drawings as updates: 60 for the default 600, and 1 for the quick
        // budget's 10. The lower bound keeps one sample for budgets under 10.
        timeFrames(board, budget.scaleFrames, std::max(1, budget.scaleFrames / 10), us, ms);
        out.itemsByScale[scale] = board.itemCount();
        out.updateUsByScale[scale] = us;
        out.renderMsByScale[scale] = ms;
    }
    return true;
}

nlohmann::json toJson(const Figures& f) {
    nlohmann::json j;
    j["items"] = f.items;
    j["update_us"] = f.updateUs;
    j["render_ms"] = f.renderMs;
    j["save_ms"] = f.saveMs;
    j["start_ms"] = f.startMs;
    j["peak_rss_mb"] = f.peakRssMb;
    // Null when this build doesn't count allocations, so a reader can tell that from a measured
    // zero.
    j["allocs_per_idle_frame"] = f.allocsCounted ? nlohmann::json(f.allocsPerIdleFrame) : nlohmann::json();
    j["allocs_per_frame_mean"] = f.allocsCounted ? nlohmann::json(f.allocsPerFrameMean) : nlohmann::json();
    j["realtime_factor"] = f.realtimeFactor;
    nlohmann::json scales = nlohmann::json::array();
    // The update figures decide which scales are listed; a scale missing from another map gets 0
    // there.
    for (const auto& [scale, us] : f.updateUsByScale) {
        auto items = f.itemsByScale.find(scale);
        auto ms = f.renderMsByScale.find(scale);
        scales.push_back({{"scale", scale},
                          {"items", items == f.itemsByScale.end() ? 0 : items->second},
                          {"update_us", us},
                          {"render_ms", ms == f.renderMsByScale.end() ? 0.0 : ms->second}});
    }
    j["by_scale"] = scales;
    j["machine"] = f.machine;
    return j;
}

std::string toText(const Figures& f) {
    // The target is passed twice, as text and as the comparison in met, so a changed limit has to
    // be changed in both.
    auto line = [](const char* name, const std::string& value, const char* target, bool met) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%-24s %14s   target %-10s %s\n", name, value.c_str(), target,
                      met ? "ok" : "MISSED");
        return std::string(buf);
    };
    std::string s = "Snoutville bench on " + f.machine + "\n";
    s += "full board: " + std::to_string(f.items) + " items, shop open\n";
    s += line("update (median)", fixed(f.updateUs, 1) + " us", "< 50 us", f.updateUs < 50);
    s += line("render 540x960 (median)", fixed(f.renderMs, 2) + " ms", "< 6 ms", f.renderMs < 6);
    s += line("save (median)", fixed(f.saveMs, 3) + " ms", "< 0.3 ms", f.saveMs < 0.3);
    s += line("start to first frame", fixed(f.startMs, 1) + " ms", "< 250 ms", f.startMs < 250);
    s += line("peak memory", fixed(f.peakRssMb, 1) + " MB", "< 120 MB", f.peakRssMb < 120);
    // The verdict rests on the median, so the frames that save show up in the mean without missing
    // the target. An uncounted build gets a plain line, since its zero would read as a pass.
    if (f.allocsCounted)
        s += line("allocs per idle frame",
                  fixed(f.allocsPerIdleFrame, 0) + " (mean " + fixed(f.allocsPerFrameMean, 1) + ")", "0",
                  f.allocsPerIdleFrame == 0);
    else
        s += "allocs per idle frame    not counted in this build\n";
    // Here more is better, so the comparison runs the other way from the time and memory lines.
    s += line("headless speed", fixed(f.realtimeFactor, 0) + "x", ">= 1000x", f.realtimeFactor >= 1000);
    for (const auto& [scale, us] : f.updateUsByScale) {
        auto items = f.itemsByScale.find(scale);
        auto ms = f.renderMsByScale.find(scale);
        s += "  " + std::to_string(scale) + "x board (" +
             std::to_string(items == f.itemsByScale.end() ? 0 : items->second) + " items): update " +
             fixed(us, 1) + " us, render " + fixed(ms == f.renderMsByScale.end() ? 0 : ms->second, 2) +
             " ms\n";
    }
    return s;
}

}  // namespace perf
