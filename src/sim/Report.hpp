#pragma once
#include <optional>
#include <string>
#include <vector>

namespace sim {

// One sample of the simulated player's progress.
struct Sample {
    double time = 0;  // seconds of play
    int playerLevel = 0;
    int mapLevel = 0;
    double gold = 0;
    double income = 0;  // gold per second as the HUD shows it
    int purchases = 0;  // shop purchases so far
};

// Seconds of play until the player level first reached `level`, from the samples.
std::optional<double> timeToLevel(const std::vector<Sample>& samples, int level);

std::string toCsv(const std::vector<Sample>& samples);
// Three stacked charts over time: player level, income (log) and gold (log).
std::string toSvg(const std::vector<Sample>& samples, const std::string& title);

// "1h 02m 05s" style.
std::string formatDuration(double seconds);

}  // namespace sim
