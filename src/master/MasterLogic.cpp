/*
 * Finds master rows by scanning the lists that MasterManager holds at the moment of the call;
 * nothing is cached here. The overloads that take a record only pull out its key and pass it to
 * the lookup by key. getRecordLimits() instead walks all four lists once and gathers the bounds
 * they set.
 */
#include "master/MasterLogic.hpp"

#include <algorithm>
#include <vector>

#include "master/MasterManager.hpp"
#include "platform/time/Clock.hpp"

namespace Tumblepaw {

namespace {

// Null entries are skipped before `key` sees them. The result shares ownership, so a row stays
// valid for its holder even after the list is replaced.
template <class Row, class Key>
std::shared_ptr<const Row> firstWith(const std::vector<std::shared_ptr<const Row>>& list, Key key) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& row) { return row && key(*row); });
    return it == list.end() ? nullptr : *it;
}

}  // namespace

std::shared_ptr<const BoxMaster> MasterLogic::getBoxMasterFromBoxData(const BoxData& boxData) {
    return getBoxMaster(boxData.boxMasterId);
}

std::shared_ptr<const AnimalMaster> MasterLogic::getAnimalMasterFromData(const AnimalData& animalData) {
    return getAnimalMaster(animalData.level);
}

std::shared_ptr<const BuildingMaster> MasterLogic::getBuilidingMasterFromData(
    const BuildingData& buildingData) {
    return getBuildingMaster(buildingData.level);
}

std::shared_ptr<const BoxMaster> MasterLogic::getBoxMaster(int boxMasterId) {
    return firstWith(MasterManager::boxMasterList,
                     [&](const BoxMaster& m) { return m.boxMasterId == boxMasterId; });
}

std::shared_ptr<const AnimalMaster> MasterLogic::getAnimalMaster(int level) {
    return firstWith(MasterManager::animalMasterList,
                     [&](const AnimalMaster& m) { return m.level == level; });
}

std::shared_ptr<const BuildingMaster> MasterLogic::getBuildingMaster(int level) {
    return firstWith(MasterManager::buildingMasterList,
                     [&](const BuildingMaster& m) { return m.level == level; });
}

// Each maximum starts from the RecordLimits default, so an empty table leaves that default in
// place.
RecordLimits MasterLogic::getRecordLimits() {
    RecordLimits limits;
    for (const auto& row : MasterManager::boxMasterList) {
        if (!row) continue;
        // Levels below 1 are stored as 1: a tile with map_level 0 counts as present from the first
        // level.
        limits.tiles.push_back({row->boxMasterId, row->x, row->y, row->mapType == MapType::BUILDING,
                                std::max(row->map_level, 1)});
        limits.mapLevels = std::max(limits.mapLevels, row->map_level);
    }
    for (const auto& row : MasterManager::animalMasterList)
        if (row) limits.animalLevels = std::max(limits.animalLevels, row->level);
    for (const auto& row : MasterManager::buildingMasterList)
        if (row) limits.buildingLevels = std::max(limits.buildingLevels, row->level);
    for (const auto& row : MasterManager::missionMasterList) {
        // A negative category would turn into a huge index once cast to size_t.
        if (!row || static_cast<int32_t>(row->category) < 0) continue;
        const auto category = static_cast<size_t>(row->category);
        // Grows on demand, as rows may come in any order: category 3 on an empty vector makes four
        // slots, with 0 to 2 at rank 0 until a row raises them.
        if (limits.missionRanks.size() <= category) limits.missionRanks.resize(category + 1, 0);
        limits.missionRanks[category] = std::max(limits.missionRanks[category], row->rank);
    }
    // The time is a snapshot, so limits kept for long fall behind the clock.
    limits.nowTicks = engine::Clock::now().ticks;
    return limits;
}

}  // namespace Tumblepaw
