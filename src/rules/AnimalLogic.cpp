#include "rules/AnimalLogic.hpp"

#include <algorithm>
#include <cstdint>

#include "core/DatabaseManager.hpp"
#include "core/DateUtil.hpp"
#include "core/GameDefine.hpp"
#include "master/MasterManager.hpp"
#include "platform/log/Log.hpp"
#include "rules/ToolLogic.hpp"

namespace Tumblepaw {

namespace {

// The player's best level; 64 bits so the offsets below can't overflow on a damaged record.
// Without a record nothing is unlocked.
int64_t playerLevel() {
    DatabaseManager* db = DatabaseManager::i();
    return db && db->playerData ? db->playerData->level : 0;
}

}  // namespace

std::shared_ptr<const AnimalMaster> AnimalLogic::makeAnimal() {
    const auto& list = MasterManager::animalMasterList;
    if (list.empty()) {
        engine::log::error("no animal master rows: nothing to drop");
        return nullptr;
    }
    // The bonus may reach one level past the table's end; the best animal there is then is given.
    size_t index = std::min(static_cast<size_t>(ToolLogic::getSpawnLevel()), list.size() - 1);
    return list[index];
}

std::vector<std::shared_ptr<const AnimalMaster>> AnimalLogic::getShopAnimalMasterList() {
    std::vector<std::shared_ptr<const AnimalMaster>> out;
    int64_t top = playerLevel() - 4;
    for (const auto& row : MasterManager::animalMasterList) {
        if (row && row->level > 1 && row->level <= top) out.push_back(row);
    }
    return out;
}

std::shared_ptr<PlayerAnimalData> AnimalLogic::getPlayerAnimalData(int level) {
    DatabaseManager* db = DatabaseManager::i();
    if (!db) {
        engine::log::error("no record set: no progress record for level {}", level);
        return nullptr;
    }
    for (const auto& data : db->playerAnimalDataList) {
        if (data && data->level == level) return data;
    }
    auto data = std::make_shared<PlayerAnimalData>();
    data->level = level;
    // A day back, so the first free fetch is there at once.
    data->lastShopRewardDate = Quillon::DateUtil::getNow().addSeconds(-86400.0);
    db->playerAnimalDataList.push_back(data);
    return data;
}

bool AnimalLogic::canSetShop(int level) {
    return level < playerLevel() - 3;
}

// The first player level at which canSetShop holds.
int AnimalLogic::unlockLevel(int level) {
    return level + 4;
}

std::vector<std::shared_ptr<const AnimalMaster>> AnimalLogic::getGiftAnimalMasterList() {
    auto list = getShopAnimalMasterList();
    if (static_cast<int>(list.size()) > GIFT_SPAN) list.erase(list.begin(), list.end() - GIFT_SPAN);
    return list;
}

bool AnimalLogic::canGetByMovie(int level) {
    if (level < playerLevel() - 6) return false;
    auto data = getPlayerAnimalData(level);
    return data &&
           Quillon::DateUtil::getPassedTime(data->lastShopRewardDate) > GameDefine::SHOP_GET_BU_MOVIE_SPAN;
}

int AnimalLogic::getStarValue(const PlayerAnimalData& playerAnimalData) {
    int m = playerAnimalData.mergeCount;
    if (m >= 100) return 3;
    if (m >= 50) return 2;
    if (m >= 10) return 1;
    return 0;
}

float AnimalLogic::getNextStarValueExp(const PlayerAnimalData& playerAnimalData) {
    int m = playerAnimalData.mergeCount;
    if (m >= 100) return 1.0f;
    float next = m >= 50 ? 100.0f : m >= 10 ? 50.0f : 10.0f;
    // A negative count only comes from a damaged record; the bar never runs backwards.
    return std::max(static_cast<float>(m) / next, 0.0f);
}

}  // namespace Tumblepaw
