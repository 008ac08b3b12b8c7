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
    int restarts = 0;   // runs ended by a restart so far: the run this sample belongs to
    int upgrades = 0;   // permanent upgrade levels bought so far
};

// The state at the end of one simulated day of sessions.
struct DaySample {
    int day = 0;  // from 1
    int playerLevel = 0;
    double income = 0;
    int upgrades = 0;
    int restarts = 0;
    double playSeconds = 0;  // play so far
    // Minutes of the income of the moment that the night before this day paid on return.
    double awayMinutes = 0;
};

// Seconds of play until the player level first reached `level`, from the samples.
std::optional<double> timeToLevel(const std::vector<Sample>& samples, int level);
// The same within one run: seconds of play from the run's start (`restart` runs ended before it).
std::optional<double> timeToLevelInRun(const std::vector<Sample>& samples, int restart, int level);
std::string toDaysCsv(const std::vector<DaySample>& days);

std::string toCsv(const std::vector<Sample>& samples);
// Three stacked charts over time: player level, income (log) and gold (log).
std::string toSvg(const std::vector<Sample>& samples, const std::string& title);

// "1h 02m 05s" style.
std::string formatDuration(double seconds);

}  // namespace sim
