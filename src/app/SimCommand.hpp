#pragma once
#include <CLI/CLI.hpp>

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
};

}  // namespace app
