#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "sim/Report.hpp"
#include "sim/Strategy.hpp"

namespace sim {

struct SimOptions {
    double hours = 1;
    Strategy strategy;
    uint64_t seed = 1;
    float dt = 0.05f;  // seconds per frame
    int days = 14;     // for a strategy of sessions: days played, in place of hours
};

struct SimResult {
    bool ok = false;
    std::string error;
    std::vector<Sample> samples;
    std::vector<DaySample> days;  // a strategy of sessions only
    // Gold earned by source, in the order of GoldLedger::Source.
    std::vector<std::pair<std::string, double>> goldBySource;
};

// Plays a fresh game in a temporary data folder of its own (removed afterwards), on a clock
// that moves only with the simulated frames.
SimResult runSimulation(const SimOptions& options, engine::EngineOptions base,
                        const std::function<void(double, const Sample&)>& progress = {});

}  // namespace sim
