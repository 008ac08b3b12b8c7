#pragma once

namespace Tumblepaw::UIModule {

// Pays the rewards of missions and the daily gift onto the board and into the records.
class RewardGranter {
public:
    // Free tiles on the board now.
    static int freeTiles();
    // Adds `gold` to the player. Returns what was added (0 without a player or for no gold).
    static double grantGold(double gold);
    // Gift baskets on `count` random free tiles. With fewer free tiles nothing is placed and
    // the answer is false, so a reward is never half paid.
    static bool grantBaskets(int count);
    // Starts the double-income window now.
    static void grantDoubleMode();
};

}  // namespace Tumblepaw::UIModule
