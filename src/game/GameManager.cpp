#include "game/GameManager.hpp"

#include <algorithm>

#include "board/MapManager.hpp"
#include "core/AppDefine.hpp"
#include "core/DatabaseManager.hpp"
#include "game/TimerManager.hpp"
#include "items/Building.hpp"
#include "master/MasterLogic.hpp"
#include "master/MasterManager.hpp"
#include "master/StringMasterManager.hpp"
#include "master/StringWrapper.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/sdk/Device.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/time/Clock.hpp"
#include "platform/time/Time.hpp"
#include "platform/ui/Selectable.hpp"
#include "platform/ui/Text.hpp"
#include "presentation/AudioService.hpp"
#include "rules/AwayLogic.hpp"
#include "rules/GoldLedger.hpp"
#include "rules/GoldLogic.hpp"
#include "rules/ToolLogic.hpp"
#include "rules/UserLogic.hpp"
#include "services/AnalyticsWrapper.hpp"
#include "ui/DialogManager.hpp"
#include "ui/RewardGranter.hpp"
#include "ui/UITutorialCanvas.hpp"

namespace Tumblepaw::GameModule {

namespace {
constexpr double kDaySeconds = 86400;

UITutorialCanvas* findTutorialCanvas() {
    engine::Scene* scene = engine::Scene::current();
    return scene ? scene->findObjectOfType<UITutorialCanvas>() : nullptr;
}

}  // namespace

bool GameManager::hasEverMerged() {
    auto* db = DatabaseManager::i();
    if (!db) return false;
    long merges = 0;
    for (auto& a : db->playerAnimalDataList)
        if (a) merges += a->mergeCount;
    return merges != 0;
}

void GameManager::awake() {
    // A disabled button wears the look's grey, whatever its colour when it can be pressed.
    for (const char* colour : {"green", "orange", "blue"})
        engine::Selectable::disabledSprites[std::string("Sprites/UI/button_") + colour] =
            "Sprites/UI/button_grey";
    MasterManager::load();
    DatabaseManager* db = DatabaseManager::i();
    // A damaged or hand-edited store must not crash the game nor leave a board it can't play:
    // values are brought within bounds before the missing records are made from them, and the
    // board is made one piece after.
    const RecordLimits limits = MasterLogic::getRecordLimits();
    RecordBounds::Mends mends;
    const bool mend = db && mendLoadedRecords;
    if (db) db->load();
    if (mend) RecordBounds::repairValues(db->records(), limits, mends);
    makeInitData();
    if (mend) {
        RecordBounds::repairBoard(db->records(), limits, mends);
        db->reportMends(mends);
    }
    saveNotice_.atStart();
    StringMasterManager::load();
    applyLanguage(scene());
    if (auto* map = MapManager::i()) map->init();
    AudioService::Instance()->PlayBgm("Enjoying the Race");
}

void GameManager::applyLanguage(engine::Scene* scene) {
    StringMasterManager::setLanguageAuto();
    // A language given on the command line wins over the player's saved choice for this run.
    DatabaseManager* db = DatabaseManager::i();
    if (!engine::Device::languageOverridden() && db && db->userConfigData && db->userConfigData->langChosen)
        if (const auto* l = StringMasterManager::languageOf(db->userConfigData->langType))
            StringMasterManager::setLanguage(std::string(l->code));
    if (engine::Renderer* r = engine::Renderer::current())
        r->setTitle(StringWrapper::get(AppDefine::APP_TITLE, "APP_TITLE"));
    engine::Text::setLookup([](std::string_view key) -> std::optional<std::string> {
        const std::optional<std::string>* value = StringMasterManager::rawValue(key);
        if (!value || !*value) return std::nullopt;
        return StringMasterManager::convert(**value, std::vector<std::string>{});
    });
    // The scene's layouts loaded before the language was known.
    if (scene)
        for (engine::Text* t : scene->findObjectsOfType<engine::Text>(true)) t->applyKey();
}

void GameManager::makeInitData() {
    DatabaseManager* db = DatabaseManager::i();
    if (!db) return;
    auto now = [] { return engine::Clock::now(); };
    if (!db->playerData) {
        db->playerData = std::make_shared<PlayerData>();
        db->playerData->level = 1;
        db->playerData->gold = 0;
        db->playerData->lastUpdated = now();
        AnalyticsWrapper::sendEvent("TUTORIAL_START");
    }
    if (!db->mapData) {
        db->mapData = std::make_shared<MapData>();
        db->mapData->level = 1;
        db->mapData->point = 0;
    }
    if (!db->userOptionData) {
        auto o = std::make_shared<UserOptionData>();
        // Each from its own reading of now, all far enough back that no window runs.
        o->lastDoubleDate = now().addSeconds(-100 * kDaySeconds);
        o->holdButtonFreeDate = now().addSeconds(-100 * kDaySeconds);
        o->quickMergeFreeDate = now().addSeconds(-100 * kDaySeconds);
        o->spawnLevelFreeDate = now().addSeconds(-100 * kDaySeconds);
        o->spawnSpeedFreeDate = now().addSeconds(-100 * kDaySeconds);
        o->giftRateFreeDate = now().addSeconds(-100 * kDaySeconds);
        o->noAdsFreeDate = now().addSeconds(-100 * kDaySeconds);
        db->userOptionData = o;
    }
    if (!db->userConfigData) {
        auto c = std::make_shared<PermanentUserConfigData>();
        c->music = 1.0f;
        c->sound = 1.0f;
        c->vibration = true;
        c->langType = LangType::ENGLISH;
        c->registDate = now();
        db->userConfigData = c;
    }
    if (!db->userToolData) db->userToolData = std::make_shared<PermanentUserToolData>();
    if (db->boxDataList.empty()) {
        for (auto& row : MasterManager::boxMasterList) {
            if (!(row->map_level <= db->mapData->level || row->map_level <= 0)) continue;
            auto box = std::make_shared<BoxData>();
            box->boxMasterId = row->boxMasterId;
            box->x = row->x;
            box->y = row->y;
            box->boxType = BoxType::BLANK;
            if (row->mapType == MapType::BUILDING) {
                box->boxType = BoxType::BUILDING;
                auto building = std::make_shared<BuildingData>();
                building->boxMasterId = row->boxMasterId;
                building->level = 1;
                building->exp = 0;
                building->canLevelup = false;
                db->boxItemDataList.push_back(building);
            }
            db->boxDataList.push_back(box);
        }
    }
}

void GameManager::start() {
    if (!hasEverMerged())
        if (auto* tutorial = findTutorialCanvas()) tutorial->showTutorialCarousel();
    auto* db = DatabaseManager::i();
    int level = db && db->playerData ? db->playerData->level : 0;
    AnalyticsWrapper::sendSelectContent(
        "START_APP", "LV:" + std::to_string(level) + " Re:" + std::to_string(UserLogic::getRetensionDays()));
}

void GameManager::update() {
    // The saved game couldn't be read at start and now could: play goes on from it, not from the
    // game begun without it (that one is never saved).
    if (engine::PreferenceStore::instance().loadedLate()) {
        if (engine::Scene* scene = engine::Scene::current(); scene && !scene->reloadPending())
            scene->reload();
        return;
    }
    saveNotice_.update(engine::Time::deltaTime());
    // A freed tile goes to a waiting gift basket before the drop timer can take it.
    UIModule::RewardGranter::placeHeldBaskets();
    time += engine::Time::deltaTime();
    if (time > 1.0f) {
        if (auto* db = DatabaseManager::i()) {
            // Time away is measured from the last save, so a killed game is not paid for the
            // whole session on its next start.
            if (db->playerData) db->playerData->lastUpdated = engine::Clock::now();
            db->save();
        }
        time = 0;
    }
}

void GameManager::resume(double away) {
    if (AwayLogic::paidSeconds(away) <= 0 || !hasEverMerged()) return;
    DatabaseManager* db = DatabaseManager::i();
    if (!db || !db->playerData) return;
    const double t = std::min(AwayLogic::paidSeconds(away), AwayLogic::DROP_SECONDS);
    double gold = AwayLogic::gold(away, GoldLogic::getEarnGoldSeconds());
    if (gold > 0) {
        if (ToolLogic::isDoubleMode()) gold *= 2;
        GoldLedger::pay(*db->playerData, gold, GoldLedger::Source::AWAY);
        if (auto* map = MapManager::i())
            for (auto& item : map->boxItemList)
                if (auto* building = item ? item->getComponent<BoxItemModule::Building>() : nullptr)
                    building->attack(t);
        if (auto* dialogs = UIModule::DialogManager::i()) dialogs->showResumeBonus(gold, away);
    }
    if (auto* timer = TimerManager::i()) timer->createDrops(t);
}

namespace {
const bool registered = engine::ComponentRegistry::instance().add<GameManager>("GameManager").done();
}

}  // namespace Tumblepaw::GameModule
