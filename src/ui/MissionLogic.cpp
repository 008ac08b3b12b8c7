#include "ui/MissionLogic.hpp"

#include "core/DatabaseManager.hpp"
#include "master/MasterManager.hpp"
#include "platform/log/Log.hpp"

namespace Tumblepaw {

std::shared_ptr<const MissionMaster> MissionLogic::getMissionMaster(MissionCategory category) {
    for (const auto& m : MasterManager::missionMasterList)
        if (m && m->category == category) return m;
    return nullptr;
}

std::shared_ptr<PlayerMissionData> MissionLogic::getMissionData(MissionCategory category) {
    DatabaseManager* db = DatabaseManager::i();
    if (!db) {
        engine::log::warning("no record holder for mission records");
        return nullptr;
    }
    for (const auto& d : db->playerMissionDataList)
        if (d && d->category == category) return d;
    auto d = std::make_shared<PlayerMissionData>();
    d->category = category;
    d->rank = 0;
    db->playerMissionDataList.push_back(d);
    return d;
}

}  // namespace Tumblepaw
