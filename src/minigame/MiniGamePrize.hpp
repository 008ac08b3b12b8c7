#pragma once
#include <string>

namespace Tumblepaw {

// The prizes of the mini-games, in minutes of the player's income, and one prize clock per
// game: after a win that game rests five minutes of device time while the others stay open.
class MiniGamePrize {
public:
    enum class Game { ROULETTE, GOLD_ROULETTE, DARTS, BALLOON };

    static constexpr double COOLDOWN = 300;
    // A balloon bigger than this has popped.
    static constexpr float BALLOON_MAX = 5;
    // Darts and balloon at their best; the gold roulette's reel runs over these minutes.
    static constexpr double TOP_MINUTES = 2;
    static constexpr double REEL_MIN_MINUTES = 1;
    static constexpr double REEL_MAX_MINUTES = 3;

    // The store key of a game's clock ("MINI_GAME_PRIZE_TIME_DARTS").
    static std::string key(Game game);
    // Seconds until the game's next prize, in [0, COOLDOWN]. A clock set back waits at most
    // COOLDOWN; a missing or unreadable stamp counts as ready.
    static double remaining(Game game);
    static bool isReady(Game game) { return remaining(game) <= 0; }
    // Stamps now as the time of the game's last prize.
    static void start(Game game);

    // Darts: the score's share (50 to 100) of the top prize.
    static double dartsPrize(float score);
    // A fifth of the top prize per size unit when stopped in time; a popped balloon pays a tenth.
    static double balloonPrize(float size);
    static bool balloonPopped(float size) { return size > BALLOON_MAX; }
    static double topPrize() { return minutes(TOP_MINUTES); }

    // Adds `gold` to the player, saves and starts the game's clock. Returns what was added.
    static double grantGold(Game game, double gold);
    // Starts the clock after a prize that is not gold (the roulette's shop bag).
    static void grantOther(Game game);

    // A prize the result screen shows as won, kept in the store until it is taken: a game that ends
    // on the result screen pays it at the next start. Gold for the gold roulette, the dog's level
    // for the roulette; 0 for none.
    static void setPending(Game game, double amount);
    static void clearPending(Game game);
    static double pending(Game game);

    // "m:ss" of the game's remaining time, rounded up to whole seconds.
    static std::string remainingStr(Game game);

private:
    static double minutes(double m);
};

}  // namespace Tumblepaw
