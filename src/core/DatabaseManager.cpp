/*
 * Moves the game's records between memory and the preference store, one key per record or list.
 * load() fills the members through SaveWrapper, and save() writes the same set back under the same
 * keys. reset() deletes just the keys of the current run and raises a flag that makes save()
 * return early until load() lowers it. After a repair of loaded records, reportMends() logs the
 * changes and uses the member table to find which stored values to copy aside, so it has to run
 * before the next save().
 */
#include "core/DatabaseManager.hpp"

#include <cmath>

#include "core/SaveWrapper.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/store/PreferenceStore.hpp"

namespace Tumblepaw {

// Replaces every record pointer and list, so a pointer taken from a member before this call no
// longer refers to the current record set.
void DatabaseManager::load() {
    playerData = SaveWrapper::getData<PlayerData>(key(PLAYER_DATA));
    mapData = SaveWrapper::getData<MapData>(key(MAP_DATA));
    boxDataList = SaveWrapper::getList<BoxData>(key(BOX_DATA));
    boxItemDataList = SaveWrapper::getList<BoxItemAbst>(key(BOX_ITEM_DATA));
    playerAnimalDataList = SaveWrapper::getList<PlayerAnimalData>(key(PLAYER_ANIMAL_DATA));
    userOptionData = SaveWrapper::getData<UserOptionData>(key(USER_OPTION_DATA));
    userAnimalDataList = SaveWrapper::getList<PermanentUserAnimalData>(key(USER_ANIMAL_DATA));
    userConfigData = SaveWrapper::getData<PermanentUserConfigData>(key(USER_CONFIG_DATA));
    userToolData = SaveWrapper::getData<PermanentUserToolData>(key(USER_TOOL_DATA));
    playerMissionDataList = SaveWrapper::getList<PlayerMissionData>(key(PLAYER_MISSION_DATA));
    dailyGiftData = SaveWrapper::getData<DailyGiftData>(key(DAILY_GIFT_DATA));
    savingSuspended_ = false;
    engine::PreferenceStore::instance().acknowledgeLateLoad();  // these records are the file's
}

void DatabaseManager::save() {
    if (savingSuspended_ || engine::PreferenceStore::instance().loadedLate()) return;
    // Catches NaN and both infinities; a null playerData skips the check.
    if (playerData && !std::isfinite(playerData->gold)) {
        // Never saved: the next start would have to mend it to nothing. The saved gold stands.
        auto saved = SaveWrapper::getData<PlayerData>(key(PLAYER_DATA));
        // With 120.5 in the store and infinity in memory, the gold returns to 120.5. A record that
        // is absent, not finite or negative gives 0 instead.
        const double back = saved && std::isfinite(saved->gold) && saved->gold >= 0 ? saved->gold : 0;
        engine::log::error("the player's gold became {}; it is not saved, and goes back to the saved {}",
                           playerData->gold, back);
        // Changed in the live record, so play goes on with this amount and the write below stores
        // a finite number.
        playerData->gold = back;
    }
    SaveWrapper::setData(key(PLAYER_DATA), playerData);
    SaveWrapper::setData(key(MAP_DATA), mapData);
    SaveWrapper::setList(key(BOX_DATA), boxDataList);
    SaveWrapper::setList(key(BOX_ITEM_DATA), boxItemDataList);
    SaveWrapper::setList(key(PLAYER_ANIMAL_DATA), playerAnimalDataList);
    SaveWrapper::setData(key(USER_OPTION_DATA), userOptionData);
    SaveWrapper::setList(key(USER_ANIMAL_DATA), userAnimalDataList);
    SaveWrapper::setData(key(USER_CONFIG_DATA), userConfigData);
    SaveWrapper::setData(key(USER_TOOL_DATA), userToolData);
    SaveWrapper::setList(key(PLAYER_MISSION_DATA), playerMissionDataList);
    SaveWrapper::setData(key(DAILY_GIFT_DATA), dailyGiftData);
}

// A new record that belongs to the run needs its own delete here, or it would outlive the reset.
void DatabaseManager::reset() {
    SaveWrapper::deleteRecord(key(PLAYER_DATA));
    SaveWrapper::deleteRecord(key(MAP_DATA));
    SaveWrapper::deleteRecord(key(BOX_DATA));
    SaveWrapper::deleteRecord(key(BOX_ITEM_DATA));
    SaveWrapper::deleteRecord(key(PLAYER_ANIMAL_DATA));
    SaveWrapper::deleteRecord(key(USER_OPTION_DATA));
    // The records in memory are the run just deleted; the once-a-second save and the save on
    // pause must not bring them back before the scene reloads.
    savingSuspended_ = true;
}

// Must stay in step with load() and save(): a member left out gets no suffix from suffixOf(), and
// reportMends() then skips its copy.
std::span<const DatabaseManager::Member> DatabaseManager::members() {
    static constexpr Member kMembers[] = {{"playerData", PLAYER_DATA},
                                          {"mapData", MAP_DATA},
                                          {"boxDataList", BOX_DATA},
                                          {"boxItemDataList", BOX_ITEM_DATA},
                                          {"playerAnimalDataList", PLAYER_ANIMAL_DATA},
                                          {"userOptionData", USER_OPTION_DATA},
                                          {"userAnimalDataList", USER_ANIMAL_DATA},
                                          {"userConfigData", USER_CONFIG_DATA},
                                          {"userToolData", USER_TOOL_DATA},
                                          {"playerMissionDataList", PLAYER_MISSION_DATA},
                                          {"dailyGiftData", DAILY_GIFT_DATA}};
    // The array is static, so the span stays valid after the return.
    return kMembers;
}

const char* DatabaseManager::suffixOf(const std::string& member) {
    for (const Member& m : members())
        if (member == m.name) return m.suffix;
    return nullptr;
}

void DatabaseManager::reportMends(const RecordBounds::Mends& mends) {
    // A store edited by hand can need thousands; the first ones tell the story.
    constexpr size_t kShown = 40;
    for (size_t i = 0; i < mends.lines.size() && i < kShown; ++i)
        engine::log::warning("mended the loaded records: {}", mends.lines[i]);
    // With 45 lines and 10 unshown, 40 are logged above and this reports the other 15.
    if (mends.lines.size() + mends.unshown > kShown)
        engine::log::warning("mended the loaded records: {} more mends not shown",
                             mends.lines.size() + mends.unshown - kShown);
    for (const std::string& member : mends.members) {
        const char* suffix = suffixOf(member);
        // An unknown member name or a key not in the store leaves nothing to copy.
        if (!suffix || !SaveWrapper::hasKey(key(suffix))) continue;
        std::string why;
        std::string kept = engine::PreferenceStore::instance().keepCopy(key(suffix), &why);
        if (!kept.empty())
            engine::log::info("kept the saved value of {} in {} before mending it", key(suffix), kept);
        else
            engine::log::info("the saved value of {} was mended but not kept: {}", key(suffix), why);
    }
}

namespace {
// Initialised for its side effect: it registers the class under this name during static
// initialisation.
const bool registered = engine::ComponentRegistry::instance().add<DatabaseManager>("DatabaseManager").done();
}

}  // namespace Tumblepaw
