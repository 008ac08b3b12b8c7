/*
 * Runs one bot session from start to cleanup: a private data folder, a fixed clock, a headless
 * engine, then the samples copied out. The clock is set through static calls, not per engine, so
 * runs in one process must not overlap.
 */
#include "sim/Simulation.hpp"

#include <stdlib.h>

#include <filesystem>

#include "platform/time/Clock.hpp"
#include "sim/Bot.hpp"

namespace sim {

namespace fs = std::filesystem;

namespace {
// A fresh private folder, so the player's own save is never touched.
std::string makeTempDir(std::string* error) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "snoutville-sim-XXXXXX").string();
    // mkdtemp creates the folder and overwrites the X's in place, so `pattern` then holds the real
    // path.
    if (!mkdtemp(pattern.data())) {
        *error = "can't make a temporary folder in " + base.string();
        return {};
    }
    return pattern;
}
}  // namespace

SimResult runSimulation(const SimOptions& options, engine::EngineOptions base,
                        const std::function<void(double, const Sample&)>& progress) {
    SimResult result;
    std::string dir = makeTempDir(&result.error);
    if (dir.empty()) return result;
    engine::Clock::setFixed(engine::Clock::systemNow());
    engine::Clock::setOffsetSeconds(0);
    base.headless = true;
    base.dataDir = dir;
    base.seed = options.seed;
    base.scene = "Scenes/Game";
    {
        // The inner block destroys the engine before the clock is reset and its data folder
        // deleted.
        engine::Engine engine(base);
        if (!engine.start(&result.error)) {
            result.error = "can't start the game: " + result.error;
        } else {
            Bot bot(engine, options.strategy, options.dt, options.seed);
            bot.play(options.hours * 3600, progress);
            result.samples = bot.samples();
            result.ok = true;
        }
        engine.quit();
    }
    engine::Clock::reset();
    std::error_code ec;
    // With an error code, a failed removal neither throws nor spoils the result.
    fs::remove_all(dir, ec);
    return result;
}

}  // namespace sim
