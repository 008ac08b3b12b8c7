#pragma once
#include <memory>

#include "core/AnimalData.hpp"
#include "core/BoxData.hpp"
#include "core/BuildingData.hpp"
#include "core/RecordLimits.hpp"
#include "master/AnimalMaster.hpp"
#include "master/BoxMaster.hpp"
#include "master/BuildingMaster.hpp"

namespace Tumblepaw {

// Joins a saved record to its master row: the first row with the record's key, or null.
class MasterLogic {
public:
    static std::shared_ptr<const BoxMaster> getBoxMasterFromBoxData(const BoxData& boxData);
    static std::shared_ptr<const AnimalMaster> getAnimalMasterFromData(const AnimalData& animalData);
    static std::shared_ptr<const BuildingMaster> getBuilidingMasterFromData(const BuildingData& buildingData);

    // The same lookups by key, for rows no record points at yet (a building's next level).
    static std::shared_ptr<const BoxMaster> getBoxMaster(int boxMasterId);
    static std::shared_ptr<const AnimalMaster> getAnimalMaster(int level);
    static std::shared_ptr<const BuildingMaster> getBuildingMaster(int level);

    // The bounds the loaded tables set on the saved records.
    static RecordLimits getRecordLimits();
};

}  // namespace Tumblepaw
