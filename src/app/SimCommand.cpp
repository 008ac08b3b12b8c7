#include "app/SimCommand.hpp"

#include <iostream>

namespace app {

SimCommand::SimCommand(CLI::App& root) {
    cmd_ = root.add_subcommand("sim", "Let a bot play and write the progression curves");
    cmd_->fallthrough();
}

int SimCommand::run(const engine::EngineOptions&) {
    std::cerr << "snoutville: sim is not available yet\n";
    return 1;
}

}  // namespace app
