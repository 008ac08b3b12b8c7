#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/AnimalData.hpp"
#include "core/BasketData.hpp"
#include "core/BoxData.hpp"
#include "core/BoxItemAbst.hpp"
#include "core/BuildingData.hpp"
#include "core/DailyGiftData.hpp"
#include "core/ManagerBase.hpp"
#include "core/MapData.hpp"
#include "core/PermanentUserAnimalData.hpp"
#include "core/PermanentUserConfigData.hpp"
#include "core/PermanentUserToolData.hpp"
#include "core/PlayerAnimalData.hpp"
#include "core/PlayerData.hpp"
#include "core/PlayerMissionData.hpp"
#include "core/RecordBounds.hpp"
#include "core/UserOptionData.hpp"

namespace Tumblepaw {

// Owns the record set for the life of the scene and keeps it in the preference store.
class DatabaseManager : public ManagerBase<DatabaseManager> {
public:
    // Every key is the prefix followed by a suffix that starts with an underscore.
    static constexpr const char* KEY_PREFIX = "TEST_";
    static constexpr const char* PLAYER_DATA = "_PlayerData";
    static constexpr const char* MAP_DATA = "_MapData";
    static constexpr const char* BOX_DATA = "_BoxData";
    static constexpr const char* BOX_ITEM_DATA = "_BoxItemData";
    static constexpr const char* PLAYER_ANIMAL_DATA = "_PlayerAnimalData";
    static constexpr const char* USER_OPTION_DATA = "_UserOptionData";
    static constexpr const char* USER_ANIMAL_DATA = "_UserAnimalData";
    static constexpr const char* USER_CONFIG_DATA = "_UserConfigData";
    static constexpr const char* USER_TOOL_DATA = "_UserToolData";
    // Kept through a reset, like the permanent records: they count the player's days and deeds,
    // not the run's.
    static constexpr const char* PLAYER_MISSION_DATA = "_PlayerMissionData";
    static constexpr const char* DAILY_GIFT_DATA = "_DailyGiftData";
    // The full store key of a suffix above ("TEST__PlayerData").
    static std::string key(const char* suffix) { return std::string(KEY_PREFIX) + suffix; }

    std::shared_ptr<PlayerData> playerData;
    std::shared_ptr<MapData> mapData;
    std::vector<std::shared_ptr<BoxData>> boxDataList;
    std::vector<std::shared_ptr<BoxItemAbst>> boxItemDataList;
    std::vector<std::shared_ptr<PlayerAnimalData>> playerAnimalDataList;
    std::vector<std::shared_ptr<PlayerMissionData>> playerMissionDataList;
    std::shared_ptr<UserOptionData> userOptionData;
    std::vector<std::shared_ptr<PermanentUserAnimalData>> userAnimalDataList;
    std::shared_ptr<PermanentUserConfigData> userConfigData;
    std::shared_ptr<PermanentUserToolData> userToolData;
    std::shared_ptr<DailyGiftData> dailyGiftData;

    // Reads every key: a missing or undecodable single record comes back null, a list empty.
    void load();
    // Writes every key; the store commits them together at the end of the frame. Does
    // nothing after reset() until the next load(), so the deleted run can't be written back, nor
    // while the store has read a saved game late that these records began without.
    void save();
    // Deletes the keys of the current run; the permanent records stay.
    void reset();

    // True between reset() and the next load().
    bool savingSuspended() const { return savingSuspended_; }

    // The saved members, for RecordBounds.
    RecordBounds::Records records() {
        return {playerData,           mapData,
                boxDataList,          boxItemDataList,
                playerAnimalDataList, userOptionData,
                userAnimalDataList,   userConfigData,
                userToolData,         playerMissionDataList,
                dailyGiftData};
    }
    // Logs what a repair of the loaded records mended, and keeps the stored values of the records it
    // changed before the next save replaces them.
    void reportMends(const RecordBounds::Mends& mends);
    // Every record the store holds: its record set member and its store key suffix.
    struct Member {
        const char* name;
        const char* suffix;
    };
    static std::span<const Member> members();
    // The store key suffix of a record set member ("playerData": "_PlayerData"); null for none.
    static const char* suffixOf(const std::string& member);

private:
    bool savingSuspended_ = false;
};

}  // namespace Tumblepaw
