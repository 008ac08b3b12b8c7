#pragma once
#include <memory>
#include <vector>

#include "core/PlayerAnimalData.hpp"
#include "master/AnimalMaster.hpp"

namespace Tumblepaw {

// Ties animal levels to the player's progress: plain drops, the shop's levels, free fetches and
// the stars a level has earned by merging.
class AnimalLogic {
public:
    // The row a plain drop brings: level 1 plus the spawn-level bonus, at most the table's last
    // row; null only when the table is empty.
    static std::shared_ptr<const AnimalMaster> makeAnimal();
    // Rows above level 1 and at most the player's level - 4, in table order.
    // What a gift basket hatches from: the top GIFT_SPAN levels of the shop list, so gifts keep
    // pace with the player.
    static std::vector<std::shared_ptr<const AnimalMaster>> getGiftAnimalMasterList();
    static constexpr int GIFT_SPAN = 8;
    static std::vector<std::shared_ptr<const AnimalMaster>> getShopAnimalMasterList();
    // That level's progress record, created (and kept with the others) on first use. Null only
    // when there is no record set.
    static std::shared_ptr<PlayerAnimalData> getPlayerAnimalData(int level);
    // The level may be bought: below the player's level - 3.
    static bool canSetShop(int level);
    // The player level at which a shop row of this level goes on sale.
    static int unlockLevel(int level);
    // The level may be fetched with a reward video now: not more than 6 below the player's level,
    // and its last fetch more than an hour ago.
    static bool canGetByMovie(int level);
    // 0 to 3 stars for 10, 50 and 100 merges.
    static int getStarValue(const PlayerAnimalData& playerAnimalData);
    // The whole merge count over the next star's threshold, 0 to 1.
    static float getNextStarValueExp(const PlayerAnimalData& playerAnimalData);
};

}  // namespace Tumblepaw
