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
    // Gold per second the animal earns, its level's rebirth factor included; 0 when the level
    // has no master row.
    static double makeGold(const AnimalData& animalData);
    static double makeGold(const AnimalMaster& animalMaster);
    // Gold per second of every animal on the board, rebirth factors included, without double
    // income.
    static double getEarnGoldSeconds();
    // Price after `count` paid purchases: 20.5 % more per purchase.
    static double makeShopGold(double shop_gold, int count);
    // What selling the animal pays: half its level's base price; 0 when the level has no row.
    static double makeSellGold(const AnimalData& animalData);
    // The rebirth factor of the animal's level: what a dog of it earns is multiplied by it.
    static float getRebirthBonus(const AnimalData& animalData);
    // 1 + REBIRTH_STEP per recorded rebirth of the level, counting at most REBIRTH_MAX_COUNT.
    static float getRebirthBonus(const AnimalMaster& animalMaster);
    static float getRebirthBonus(int level);
    static constexpr float REBIRTH_STEP = 0.5f;
    static constexpr int REBIRTH_MAX_COUNT = 20;
    // Gold per second a dog of this level earns now: its table income times the level's rebirth
    // factor.
    static double makeEarnGold(const AnimalMaster& animalMaster);
    // 40 x 3^(level - 5).
    static double makeTreasureBonus(int currentLevel);
    static double makeTreasureBonus(float currentLevel);
    // "", "k", "m", ... "S": each a factor of 1000 above the previous one.
    static std::vector<std::string> getUnits();
    // The amount with two decimals at most and a unit letter: 1234 reads "1.23k".
    static std::string getGoldStr(double gold);
    // Whether the player's language writes a decimal comma (de, fr, es, it, pt-BR).
    static bool usesDecimalComma();
};

}  // namespace Tumblepaw
