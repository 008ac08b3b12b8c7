#pragma once
#include <CLI/CLI.hpp>

#include "platform/engine/Engine.hpp"

namespace app {

// `snoutville bench`: measures frame, render, save and start-up costs on this machine.
class BenchCommand {
public:
    explicit BenchCommand(CLI::App& root);
    bool parsed() const { return cmd_->parsed(); }
    // `base` carries the common options (language); the bench plays on temporary data folders
    // of its own, never the player's, and removes them.
    int run(const engine::EngineOptions& base);

private:
    CLI::App* cmd_;
    bool json_ = false;
    bool quick_ = false;  // a token budget, for the smoke test
};

}  // namespace app
