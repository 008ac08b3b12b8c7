#include "rules/RewardLogic.hpp"

#include <algorithm>
#include <cmath>

#include "core/DatabaseManager.hpp"
#include "master/MasterLogic.hpp"
#include "rules/GoldLogic.hpp"

namespace Tumblepaw {

double RewardLogic::incomePerSecond() {
    const DatabaseManager* db = DatabaseManager::i();
    const int level = db && db->playerData ? db->playerData->level : 1;
    auto master = MasterLogic::getAnimalMaster(std::max(level, 1));
    const double floor = master ? GoldLogic::makeGold(*master) : 1.0;
    return std::max(GoldLogic::getEarnGoldSeconds(), floor);
}

double RewardLogic::goldForMinutes(double minutes) {
    return roundGold(incomePerSecond() * 60 * minutes);
}

double RewardLogic::roundGold(double gold) {
    if (!std::isfinite(gold) || gold <= 0) return 0;
    // The same steps as the display: halves to the even neighbour, each division rounded before
    // the next, eight unit letters at most.
    auto round2 = [](double v) { return std::fabs(v) < 1e16 ? std::nearbyint(v * 100) / 100 : v; };
    double n = gold, scale = 1;
    for (int unit = 1; unit < 9 && n / 1000 >= 1; ++unit) {
        n = round2(n / 1000);
        scale *= 1000;
    }
    return round2(n) * scale;
}

}  // namespace Tumblepaw
