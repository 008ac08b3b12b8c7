/*
 * Binds the options of a command-line subcommand to members, hands them to the bot simulation and
 * turns the result into files and a printed summary. Parsing fills the members, so run() has to
 * come after the parse. It copies them into the simulation options, plays, writes the curves and
 * then prints the figures. The exit code is 2 when the strategy or the output folder can't be
 * used, 1 when the simulation or a file write fails, and 0 otherwise.
 */
#include "app/SimCommand.hpp"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "sim/Report.hpp"
#include "sim/Simulation.hpp"
#include "sim/Strategy.hpp"

namespace app {

namespace {
// Flushes before the last check, because text still in the stream's buffer has not met a full disk
// yet. An existing file is replaced.
bool writeFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    return out && (out << text) && (out.flush(), true) && out.good();
}
}  // namespace

// CLI11 keeps references to the members bound here and writes to them during the parse, so this
// object must stay alive at the same address until parsing is done.
SimCommand::SimCommand(CLI::App& root) {
    cmd_ = root.add_subcommand("sim", "Let a bot play and write the progression curves");
    cmd_->add_option("--hours", hours_, "Hours of play to simulate")
        ->check(CLI::Range(0.001, 1000.0))
        ->capture_default_str();
    cmd_->add_option("--strategy", strategy_, "How the bot plays: " + sim::strategyNames())
        ->check([](const std::string& s) {
            // CLI11 takes an empty string as accepted and other text as the error message.
            return sim::strategyByName(s) ? std::string()
                                          : "unknown strategy '" + s + "' (use " + sim::strategyNames() + ")";
        })
        ->capture_default_str();
    cmd_->add_option("--days", days_, "Days to simulate, for a strategy of sessions (in place of --hours)")
        ->check(CLI::Range(1, 365))
        ->capture_default_str();
    cmd_->add_option("--seed", seed_, "Seed of the game's random source")->capture_default_str();
    cmd_->add_option("--out", out_, "Folder for sim.csv and sim.svg")->capture_default_str();
    cmd_->add_option("--step", dt_, "Seconds per simulated frame")
        ->check(CLI::Range(0.01, 0.1))
        ->capture_default_str();
    cmd_->add_flag("--quiet", quiet_, "No progress lines");
    // Options the subcommand doesn't know go up to the parent, so common options may also stand
    // after "sim".
    cmd_->fallthrough();
}

int SimCommand::run(const engine::EngineOptions& base) {
    auto strategy = sim::strategyByName(strategy_);
    if (!strategy) {
        std::cerr << "snoutville: unknown strategy '" << strategy_ << "' (use " << sim::strategyNames()
                  << ")\n";
        return 2;
    }
    std::filesystem::path out(out_);
    std::error_code ec;
    // An existing folder is no error here; a plain file of that name is caught by the directory
    // test below.
    std::filesystem::create_directories(out, ec);
    if (ec || !std::filesystem::is_directory(out)) {
        std::cerr << "snoutville: can't make the output folder " << out_ << "\n";
        return 2;
    }

    sim::SimOptions options;
    options.hours = hours_;
    options.strategy = *strategy;
    options.seed = seed_;
    options.days = days_;
    options.dt = static_cast<float>(dt_);
    auto started = std::chrono::steady_clock::now();
    // Progress goes to stderr, so stdout carries just the summary. A share of 0.25 prints as 25%.
    auto progress = [&](double share, const sim::Sample& s) {
        if (quiet_) return;
        double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::fprintf(stderr, "sim: %3.0f%%  %s played, level %d, %.1fs\n", share * 100,
                     sim::formatDuration(s.time).c_str(), s.playerLevel, wall);
    };
    sim::SimResult result = sim::runSimulation(options, base, progress);
    if (!result.ok) {
        std::cerr << "snoutville: sim: " << result.error << "\n";
        return 1;
    }

    std::string title = "Snoutville Stars, " + strategy->name + " player, seed " + std::to_string(seed_);
    // The writes stop at the first failure. The per-day file is written only when the result has
    // days.
    if (!writeFile(out / "sim.csv", sim::toCsv(result.samples)) ||
        !writeFile(out / "sim.svg", sim::toSvg(result.samples, title)) ||
        (!result.days.empty() && !writeFile(out / "days.csv", sim::toDaysCsv(result.days)))) {
        std::cerr << "snoutville: can't write into " << out_ << "\n";
        return 1;
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Needs at least one sample; the last one stands for the end of play.
    const sim::Sample& last = result.samples.back();
    std::printf("strategy %s, seed %llu: %s played in %.1f s\n", strategy->name.c_str(),
                static_cast<unsigned long long>(seed_), sim::formatDuration(last.time).c_str(), wall);
    for (int level : {5, 10, 15, 20}) {
        auto t = sim::timeToLevel(result.samples, level);
        std::printf("  level %2d: %s\n", level, t ? sim::formatDuration(*t).c_str() : "not reached");
    }
    std::printf("  final: level %d, map level %d, gold %.4g, income %.4g/s, %d purchases\n", last.playerLevel,
                last.mapLevel, last.gold, last.income, last.purchases);
    if (!result.days.empty()) {
        std::printf("  day  level  income/s  upgrades  restarts  away before (min)\n");
        for (const sim::DaySample& d : result.days)
            std::printf("  %3d  %5d  %8.3g  %8d  %8d  %6.1f\n", d.day, d.playerLevel, d.income, d.upgrades,
                        d.restarts, d.awayMinutes);
        // Runs count from 0 and n restarts make n + 1 runs: with 2 restarts the loop asks for runs
        // 0 to 2 and prints them as 1 to 3.
        for (int run = 0; run <= last.restarts; ++run) {
            auto t = sim::timeToLevelInRun(result.samples, run, 20);
            std::printf("  run %d: level 20 after %s of play\n", run + 1,
                        t ? sim::formatDuration(*t).c_str() : "(not reached)");
        }
    }
    // The total turns each source into a percentage: 30 and 10 gold print as 75.0% and 25.0%. With
    // no gold at all the shares print as 0.0 instead of dividing by zero.
    double all = 0;
    for (const auto& [name, gold] : result.goldBySource) all += gold;
    std::printf("  gold by source:");
    for (const auto& [name, gold] : result.goldBySource)
        std::printf(" %s %.1f%%;", name.c_str(), all > 0 ? gold / all * 100 : 0.0);
    std::printf("\n  wrote %s and %s%s\n", (out / "sim.csv").string().c_str(),
                (out / "sim.svg").string().c_str(), result.days.empty() ? "" : " and days.csv");
    return 0;
}

}  // namespace app
