#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/AnimalData.hpp"
#include "core/BasketData.hpp"
#include "core/BoxData.hpp"
#include "core/BoxItemAbst.hpp"
#include "core/BuildingData.hpp"
#include "core/DailyGiftData.hpp"
#include "core/MapData.hpp"
#include "core/PermanentUserAnimalData.hpp"
#include "core/PermanentUserConfigData.hpp"
#include "core/PermanentUserToolData.hpp"
#include "core/PlayerAnimalData.hpp"
#include "core/PlayerData.hpp"
#include "core/PlayerMissionData.hpp"
#include "core/RecordLimits.hpp"
#include "core/UserOptionData.hpp"

namespace Tumblepaw {

// The values the game can hold, checked in one walk that either refuses (a document for
// `save load`) or mends (records read from the store, which may be damaged or hand-edited), so
// both follow the same bounds. Paths name the member as a dump does ("boxItemDataList[2].level").
class RecordBounds {
public:
    template <class T>
    using List = std::vector<std::shared_ptr<T>>;

    // The saved members, by reference.
    struct Records {
        std::shared_ptr<PlayerData>& playerData;
        std::shared_ptr<MapData>& mapData;
        List<BoxData>& boxDataList;
        List<BoxItemAbst>& boxItemDataList;
        List<PlayerAnimalData>& playerAnimalDataList;
        std::shared_ptr<UserOptionData>& userOptionData;
        List<PermanentUserAnimalData>& userAnimalDataList;
        std::shared_ptr<PermanentUserConfigData>& userConfigData;
        std::shared_ptr<PermanentUserToolData>& userToolData;
        List<PlayerMissionData>& playerMissionDataList;
        std::shared_ptr<DailyGiftData>& dailyGiftData;
    };

    // What a mending walk did: one line per mend, and the members it changed.
    struct Mends {
        std::vector<std::string> lines;  // the first thousand
        size_t unshown = 0;              // mends past those
        std::set<std::string> members;
    };

    // False at the first value the game could never hold, with "path: reason" in `error`.
    // Changes nothing.
    static bool check(const Records& records, const RecordLimits& limits, std::string* error);

    // Every number within its bounds (clamped), list entries that must be unique made so (later
    // ones dropped). The board is left to repairBoard, which needs the tiles to be complete.
    static void repairValues(const Records& records, const RecordLimits& limits, Mends& mends);
    // One board: tiles of the island listed once at their own places, every item on an open tile of
    // its own (moved to a free tile, or dropped when there is none), the building once on its tile,
    // and every tile's type telling what stands on it.
    static void repairBoard(const Records& records, const RecordLimits& limits, Mends& mends);
};

}  // namespace Tumblepaw
