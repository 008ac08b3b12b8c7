#include "core/DatabaseManager.hpp"

#include "core/SaveWrapper.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"

namespace Tumblepaw {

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
}

void DatabaseManager::save() {
    if (savingSuspended_) return;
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

void DatabaseManager::reset() {
    SaveWrapper::deleteKey(key(PLAYER_DATA));
    SaveWrapper::deleteKey(key(MAP_DATA));
    SaveWrapper::deleteKey(key(BOX_DATA));
    SaveWrapper::deleteKey(key(BOX_ITEM_DATA));
    SaveWrapper::deleteKey(key(PLAYER_ANIMAL_DATA));
    SaveWrapper::deleteKey(key(USER_OPTION_DATA));
    // The records in memory are the run just deleted; the once-a-second save and the save on
    // pause must not bring them back before the scene reloads.
    savingSuspended_ = true;
}

namespace {
const bool registered = engine::ComponentRegistry::instance().add<DatabaseManager>("DatabaseManager").done();
}

}  // namespace Tumblepaw
