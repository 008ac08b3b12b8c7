#pragma once
#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

#include "platform/engine/Engine.hpp"

namespace app {

// `snoutville sim`: a bot plays the real game headless and records the progression.
class SimCommand {
public:
    explicit SimCommand(CLI::App& root);
    bool parsed() const { return cmd_->parsed(); }
    // `base` carries the common options; the simulation plays on its own data folder.
    int run(const engine::EngineOptions& base);

private:
    CLI::App* cmd_;
    double hours_ = 1;
    std::string strategy_ = "casual";
    uint64_t seed_ = 1;
    int days_ = 14;
    std::string out_ = "sim-out";
    double dt_ = 0.05;
    bool quiet_ = false;
};

}  // namespace app
