/*
 * Sets up a full game board in a temporary folder so that it can be run and timed without a
 * window. prepare makes the folder, fixes the clock and writes the save records; start loads them
 * through a headless engine; update then moves clock and engine on together. Clock, store and
 * current scene are shared by the whole process, so boards are meant to be used one after another.
 * update, render and save work on the engine that start creates and must not be called before it.
 */
#include "perf/GameBoard.hpp"

#include <algorithm>

#include "board/MapManager.hpp"
#include "core/DatabaseManager.hpp"
#include "core/SaveWrapper.hpp"
#include "game/GameManager.hpp"
#include "master/MasterManager.hpp"
#include "perf/Process.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/sdk/AdNetwork.hpp"
#include "platform/store/PreferenceStore.hpp"
#include "platform/time/Clock.hpp"
#include "ui/UIAnimalShopCanvas.hpp"

namespace perf {

namespace fs = std::filesystem;
using namespace Tumblepaw;

namespace {
// Copies of the board stack their ids above every shipped tile's.
constexpr int kCopyIdStep = 100000;
}  // namespace

GameBoard::GameBoard() : GameBoard(Options{}) {}

GameBoard::GameBoard(Options options) : options_(std::move(options)) {
    // A scale of zero or less would write no tiles at all, so the first copy is kept in any case.
    options_.scale = std::max(1, options_.scale);
}

GameBoard::~GameBoard() {
    // The engine goes first, while the clock and the folder it works with are still there.
    engine_.reset();
    engine::Clock::reset();
    // An ad still up when the board closes would stay "showing" for the next board's game.
    engine::AdNetwork::reset();
    std::error_code ec;
    // The error_code form doesn't throw on a failed removal, which matters in a destructor.
    if (!dir_.empty()) fs::remove_all(dir_, ec);
}

bool GameBoard::writeRecords(std::string* error) {
    engine::PreferenceStore& store = engine::PreferenceStore::instance();
    if (!store.open(dir_.string())) {
        if (error) *error = "can't open a store in " + dir_.string();
        return false;
    }
    MasterManager::load();
    // At least 1, because the dogs' levels are dealt out below with a modulo by this count.
    const int levels = std::max<int>(1, static_cast<int>(MasterManager::animalMasterList.size()));
    engine::DateTime now = engine::Clock::now();

    auto player = std::make_shared<PlayerData>();
    player->level = levels;
    player->gold = 1.0e15;
    player->lastUpdated = now;
    auto map = std::make_shared<MapData>();
    // The map gets the highest level that any tile asks for, so no tile lies beyond it.
    for (const auto& row : MasterManager::boxMasterList) map->level = std::max(map->level, row->map_level);

    std::vector<std::shared_ptr<BoxData>> boxes;
    std::vector<std::shared_ptr<BoxItemAbst>> items;
    int next = 0;
    for (int copy = 0; copy < options_.scale; ++copy) {
        for (const auto& row : MasterManager::boxMasterList) {
            auto box = std::make_shared<BoxData>();
            // Copies share their positions but need ids of their own: tile 12 becomes 100012 in
            // copy 1 and 200012 in copy 2.
            box->boxMasterId = row->boxMasterId + copy * kCopyIdStep;
            box->x = row->x;
            box->y = row->y;
            // Buildings stand in the first copy alone; in further copies their tiles hold dogs, so
            // each tile still adds one item.
            if (copy == 0 && row->mapType == MapType::BUILDING) {
                box->boxType = BoxType::BUILDING;
                auto building = std::make_shared<BuildingData>();
                building->boxMasterId = box->boxMasterId;
                building->level = 1;
                items.push_back(building);
            } else {
                box->boxType = BoxType::ANIMAL;
                auto animal = std::make_shared<AnimalData>();
                animal->boxMasterId = box->boxMasterId;
                // Levels go round from 1 to the top across all copies: with 30 levels the 30th dog
                // has level 30 and the 31st level 1.
                animal->level = next++ % levels + 1;
                items.push_back(animal);
            }
            boxes.push_back(box);
        }
    }
    // Every level bought and merged: the tutorial is long done and the shop lists them all.
    std::vector<std::shared_ptr<PlayerAnimalData>> animals;
    for (int level = 1; level <= levels; ++level) {
        auto a = std::make_shared<PlayerAnimalData>();
        a->level = level;
        a->shopCount = 3;
        a->mergeCount = 5;
        a->lastShopRewardDate = now;
        animals.push_back(a);
    }
    SaveWrapper::setData(DatabaseManager::key(DatabaseManager::PLAYER_DATA), player);
    SaveWrapper::setData(DatabaseManager::key(DatabaseManager::MAP_DATA), map);
    SaveWrapper::setList(DatabaseManager::key(DatabaseManager::BOX_DATA), boxes);
    SaveWrapper::setList(DatabaseManager::key(DatabaseManager::BOX_ITEM_DATA), items);
    SaveWrapper::setList(DatabaseManager::key(DatabaseManager::PLAYER_ANIMAL_DATA), animals);
    bool ok = store.flush();
    // Closed whether or not the flush worked, so the engine can open the same folder itself.
    store.close();
    if (!ok && error) *error = "can't write the board into " + dir_.string();
    return ok;
}

bool GameBoard::prepare(std::string* error) {
    // A board that already has its folder is left as it is, so a caller can prepare early and keep
    // that work out of a timed start.
    if (!dir_.empty()) return true;
    dir_ = makeTempDir("snoutville-bench");
    if (dir_.empty()) {
        if (error) *error = "can't make a temporary folder";
        return false;
    }
    // The device clock stands still but for the frames played, so runs compare.
    engine::Clock::reset();
    // Fixed before the records are written, since they are stamped with this clock's time.
    engine::Clock::setFixed(engine::Clock::systemNow());
    return writeRecords(error);
}

bool GameBoard::start(std::string* error) {
    if (!prepare(error)) return false;
    engine::EngineOptions eo;
    eo.headless = true;
    eo.width = options_.width;
    eo.height = options_.height;
    eo.dataDir = dir_.string();
    eo.seed = options_.seed;
    eo.language = options_.language;
    engine_ = std::make_unique<engine::Engine>(eo);
    // The switch is static and so outlives this board. It is off just while the engine loads, and
    // is set back before the result is looked at, so a failed start restores it too.
    GameModule::GameManager::mendLoadedRecords = false;  // copies of the island, on purpose
    bool started = engine_->start(error);
    GameModule::GameManager::mendLoadedRecords = true;
    if (!started) return false;
    // One frame is played before the shop is looked up, and it is also part of the start when no
    // screen is to be opened.
    update();
    if (options_.openScreen) {
        if (auto* shop = UIModule::UIAnimalShopCanvas::find()) shop->show();
        // Let the opening slide finish: the steady state is the screen standing open.
        for (int i = 0; i < 60; ++i) update();
    }
    return true;
}

void GameBoard::update(float dt) {
    // The clock moves first, so the frame already sees the time at its own end.
    engine::Clock::addOffsetSeconds(dt);
    engine_->frame(dt);
}

void GameBoard::render(bool onlyWhatChanged) {
    if (engine::Renderer* r = engine_->renderer()) {
        // Drawing happens outside the engine's frame, so the current scene is set here; save does
        // the same before it looks up its manager.
        engine::Scene::setCurrent(&engine_->scene());
        // The usual figure is a whole frame's drawing: a frame that changed nothing would paint
        // nothing.
        r->setDamageTracking(onlyWhatChanged);
        r->render(engine_->scene());
    }
}

bool GameBoard::save() {
    engine::Scene::setCurrent(&engine_->scene());
    DatabaseManager* db = DatabaseManager::i();
    if (!db) return false;
    // What a second of play changes between two saves.
    if (db->playerData) db->playerData->gold += 37.5;
    db->save();
    return engine::PreferenceStore::instance().commitFrame();
}

// Empty entries of the list are skipped, and without a map the count is 0.
int GameBoard::itemCount() const {
    MapManager* map = MapManager::i();
    if (!map) return 0;
    int n = 0;
    for (const auto& item : map->getBoxItemList())
        if (item) ++n;
    return n;
}

}  // namespace perf
