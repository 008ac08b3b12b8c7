#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace sim {

// How a simulated player plays: how often they look at the board, how often they shop, how
// fast they tap the speed-up button and which videos they are willing to watch.
struct Strategy {
    std::string name;
    double actEvery = 5;   // seconds between two looks at the board
    double shopEvery = 0;  // seconds between two shop visits; 0: never shops
    double speedTapsPerSecond = 0;
    bool doubleVideo = false;  // keeps the double-income window running with videos
    bool bonusVideos = false;  // triples treasure bonuses and upgrades hatched animals
    // The share of the gold one purchase may take.
    double spendShare = 1;
    // Seconds after a double window ends before the next video is watched.
    double doubleGap = 0;
    // Claims the daily gift and the missions it has reached.
    bool claimsRewards = false;
    // Plays short sessions with the game closed between them (0: one stretch of play).
    int sessionsPerDay = 0;
    double sessionSeconds = 0;
    // Plays each mini-game whose prize is ready, once a session.
    bool playsMiniGames = false;
    // Spends spare gold on the permanent upgrades.
    bool buysUpgrades = false;
    // Restarts the run from the settings once it has reached the top level.
    bool restartsAtTop = false;
};

// "idle", "casual", "greedy" or "sessions"; nothing for any other name.
std::optional<Strategy> strategyByName(std::string_view name);
// The names, comma separated, for messages.
std::string strategyNames();

}  // namespace sim
