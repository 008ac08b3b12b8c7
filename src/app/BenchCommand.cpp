#include "app/BenchCommand.hpp"

#include <iostream>

namespace app {

BenchCommand::BenchCommand(CLI::App& root) {
    cmd_ = root.add_subcommand("bench", "Measure frame, render, save and start-up costs");
    cmd_->add_flag("--json", json_, "Print one JSON object");
    cmd_->fallthrough();
}

int BenchCommand::run(const engine::EngineOptions&) {
    std::cerr << "snoutville: bench is not available yet\n";
    return 1;
}

}  // namespace app
