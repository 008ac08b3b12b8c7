#pragma once

namespace Tumblepaw {

// Rewards measured in minutes of the player's income, so a prize means as much at level 20 as
// at level 3.
class RewardLogic {
public:
    // Gold per second the board earns now, without double income; never below one dog of the
    // player's level, so an empty or thin board still gets a prize worth having.
    static double incomePerSecond();
    // `minutes` of that income, rounded to what the screen shows.
    static double goldForMinutes(double minutes);
    // The amount as the gold display writes it: two decimals in its unit (36.3312 -> 36.33,
    // 1234.5 -> 1230), so what a screen shows is what is paid.
    static double roundGold(double gold);
};

}  // namespace Tumblepaw
