#pragma once
#include <cstdint>
#include <functional>
#include <string>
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
};

struct SimResult {
    bool ok = false;
    std::string error;
    std::vector<Sample> samples;
};

// Plays a fresh game in a temporary data folder of its own (removed afterwards), on a clock
// that moves only with the simulated frames.
SimResult runSimulation(const SimOptions& options, engine::EngineOptions base,
                        const std::function<void(double, const Sample&)>& progress = {});

}  // namespace sim
