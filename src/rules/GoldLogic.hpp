#pragma once
#include <string>
#include <vector>

#include "core/AnimalData.hpp"
#include "master/AnimalMaster.hpp"

namespace Tumblepaw {

// Every gold formula of the game and the one way gold is written on screen. Callers add the
// amounts to the player's gold and apply double income themselves.
class GoldLogic {
public:
    // Gold per second of the animal's level; 0 when the level has no master row.
    static double makeGold(const AnimalData& animalData);
    static double makeGold(const AnimalMaster& animalMaster);
    // Gold per second of every animal on the board, without double income.
    static double getEarnGoldSeconds();
    // Price after `count` paid purchases: 20.5 % more per purchase.
    static double makeShopGold(double shop_gold, int count);
    // Animals on the board earn without the rebirth factor.
    static float getRebirthBonus(const AnimalData& animalData);
    // 1 + 1 % per recorded rebirth of the level, at most 2.
    static float getRebirthBonus(const AnimalMaster& animalMaster);
    // 40 x 3^(level - 5).
    static double makeTreasureBonus(int currentLevel);
    static double makeTreasureBonus(float currentLevel);
    // "", "k", "m", ... "S": each a factor of 1000 above the previous one.
    static std::vector<std::string> getUnits();
    // The amount with two decimals at most and a unit letter: 1234 reads "1.23k".
    static std::string getGoldStr(double gold);
};

}  // namespace Tumblepaw
