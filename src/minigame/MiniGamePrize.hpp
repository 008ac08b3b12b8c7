#pragma once
#include <string>

namespace Tumblepaw {

// The prizes of the mini-games and the one clock they share: at most one prize every ten
// minutes of device time, whichever game pays it, so the games never out-earn a treasure drop.
class MiniGamePrize {
public:
    static constexpr double COOLDOWN = 600;
    static constexpr const char* KEY = "MINI_GAME_PRIZE_TIME";
    // A balloon bigger than this has popped.
    static constexpr float BALLOON_MAX = 5;

    // Seconds until the next prize, in [0, COOLDOWN]. A clock set back waits at most COOLDOWN;
    // a missing or unreadable stamp counts as ready.
    static double remaining();
    static bool isReady() { return remaining() <= 0; }
    // Stamps now as the time of the last prize.
    static void start();

    // The treasure bonus of the player's level (level 1 when there is no player).
    static double treasureBonus();
    // Half a treasure bonus at a score of 100, a quarter at 50.
    static double dartsPrize(float score);
    // A tenth of a treasure bonus per size unit when stopped in time; a popped balloon pays 0.05.
    static double balloonPrize(float size);
    static bool balloonPopped(float size) { return size > BALLOON_MAX; }

    // Adds `gold` to the player, saves and starts the clock. Returns what was added.
    static double grantGold(double gold);
    // Starts the clock after a prize that is not gold (the roulette's shop bag).
    static void grantOther();

    // "m:ss" of the remaining time, rounded up to whole seconds.
    static std::string remainingStr();
};

}  // namespace Tumblepaw
