#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "core/MapType.hpp"
#include "core/MissionCategory.hpp"
#include "core/MissionTargetType.hpp"
#include "master/AnimalMaster.hpp"
#include "master/BoxMaster.hpp"
#include "master/BuildingMaster.hpp"
#include "master/MissionMaster.hpp"

namespace Tumblepaw {

// The read-only tables shipped as CSV under "Masters/csv/". Rows are shared, never copied, so a
// row someone still holds outlives the reload that replaces the lists.
class MasterManager {
public:
    static constexpr std::string_view PATH = "Masters/csv/";

    static inline std::vector<std::shared_ptr<const BoxMaster>> boxMasterList;
    // Active rows only, in ascending level: callers index it by level - 1.
    static inline std::vector<std::shared_ptr<const AnimalMaster>> animalMasterList;
    static inline std::vector<std::shared_ptr<const BuildingMaster>> buildingMasterList;
    // Stays empty while no "MissionMaster" table ships.
    static inline std::vector<std::shared_ptr<const MissionMaster>> missionMasterList;

    // Replaces every list with a new one read from the resources. A missing table is logged
    // and leaves its list empty.
    static void load();

    // The rows of one table's text; load() uses them, and so can anything bringing its own table.
    static std::vector<std::shared_ptr<const BoxMaster>> readBoxMaster(std::string_view csv);
    static std::vector<std::shared_ptr<const AnimalMaster>> readAnimalMaster(std::string_view csv);
    static std::vector<std::shared_ptr<const BuildingMaster>> readBuildingMaster(std::string_view csv);
    static std::vector<std::shared_ptr<const MissionMaster>> readMissionMaster(std::string_view csv);

    // Decimal integer with an optional sign and blanks around it; anything else warns and is 0.
    static int toInt(std::string_view i);
    // Decimal number with a point; anything else warns and is 0.
    static float toFloat(std::string_view f);
    static MapType toMapType(std::string_view s);
    static MissionCategory toMissionCategory(std::string_view s);
    static MissionTargetType toMissionTargetType(std::string_view s);
};

}  // namespace Tumblepaw
