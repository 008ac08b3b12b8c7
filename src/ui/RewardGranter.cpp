#include "ui/RewardGranter.hpp"

#include <cmath>

#include "board/MapManager.hpp"
#include "core/DatabaseManager.hpp"
#include "core/DateUtil.hpp"
#include "platform/math/Random.hpp"
#include "rules/GoldLedger.hpp"

namespace Tumblepaw::UIModule {

int RewardGranter::freeTiles() {
    MapManager* map = MapManager::i();
    return map ? static_cast<int>(map->getBlankList().size()) : 0;
}

double RewardGranter::grantGold(double gold) {
    DatabaseManager* db = DatabaseManager::i();
    if (!db || !db->playerData || !(gold > 0) || !std::isfinite(gold)) return 0;
    return GoldLedger::pay(*db->playerData, gold, GoldLedger::Source::REWARD);
}

bool RewardGranter::grantBaskets(int count) {
    MapManager* map = MapManager::i();
    if (!map || count < 0) return false;
    auto blanks = map->getBlankList();
    if (static_cast<int>(blanks.size()) < count) return false;
    for (int i = 0; i < count; ++i) {
        const int pick = engine::Random::range(0, static_cast<int>(blanks.size()));
        if (auto box = MapManager::getBoxData(blanks[static_cast<size_t>(pick)].get()))
            map->createBasket(box, BasketType::ANIMAL);
        blanks.erase(blanks.begin() + pick);
    }
    return true;
}

void RewardGranter::grantDoubleMode() {
    DatabaseManager* db = DatabaseManager::i();
    if (db && db->userOptionData) db->userOptionData->lastDoubleDate = Quillon::DateUtil::getNow();
}

}  // namespace Tumblepaw::UIModule
