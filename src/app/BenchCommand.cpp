/*
 * Adds the bench subcommand to the command line and, once chosen, runs the measurements and prints
 * their figures as text or JSON; a failed measurement goes to stderr with exit code 1.
 */
#include "app/BenchCommand.hpp"

#include <SDL.h>

#include <iostream>

#include "perf/Figures.hpp"

namespace app {

// CLI11 writes json_ and quick_ through references while it parses, so this object must stay alive
// and in place until then.
BenchCommand::BenchCommand(CLI::App& root) {
    cmd_ = root.add_subcommand("bench", "Measure frame, render, save and start-up costs");
    cmd_->add_flag("--json", json_, "Print one JSON object");
    // No group: hidden from the help.
    cmd_->add_flag("--quick", quick_, "")->group("");
    cmd_->fallthrough();
}

int BenchCommand::run(const engine::EngineOptions& base) {
    // A bench plays the game but must not be heard.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    perf::Budget budget = quick_ ? perf::Budget::quick() : perf::Budget{};
    if (!base.language.empty()) budget.language = base.language;
    perf::Figures figures;
    std::string error;
    if (!perf::measure(budget, figures, &error)) {
        std::cerr << "snoutville: bench: " << error << "\n";
        return 1;
    }
    if (json_)
        std::cout << perf::toJson(figures).dump() << "\n";
    else
        std::cout << perf::toText(figures);
    return 0;
}

}  // namespace app
