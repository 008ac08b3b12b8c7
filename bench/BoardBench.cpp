#include <benchmark/benchmark.h>

#include <memory>

#include "board/MapManager.hpp"
#include "core/DatabaseManager.hpp"
#include "game/GameTimeManager.hpp"
#include "master/MasterManager.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/time/Time.hpp"
#include "platform/tween/TweenManager.hpp"

using namespace Tumblepaw;

namespace {
// Every tile of the shipped table open, the building tiles with their buildings and an animal
// on every other tile: the biggest board a player reaches.
struct FullBoard {
    engine::Scene scene;
    DatabaseManager* db = nullptr;
    MapManager* map = nullptr;

    FullBoard() {
        engine::Resources::setRoot(SNOUTVILLE_SOURCE_ASSETS);
        MasterManager::load();
        engine::Scene::setCurrent(&scene);
        db = scene.createRoot("DatabaseManager")->addComponent<DatabaseManager>();
        db->playerData = std::make_shared<PlayerData>();
        db->mapData = std::make_shared<MapData>();
        db->userOptionData = std::make_shared<UserOptionData>();
        scene.createRoot("GameTimeManager")->addComponent<GameTimeManager>();
        int level = 1;
        for (const auto& row : MasterManager::boxMasterList) {
            auto b = std::make_shared<BoxData>(BoxData{row->boxMasterId, row->x, row->y, BoxType::BLANK});
            db->boxDataList.push_back(b);
            if (row->mapType == MapType::BUILDING) {
                auto building = std::make_shared<BuildingData>();
                building->boxMasterId = row->boxMasterId;
                building->level = 1;
                db->boxItemDataList.push_back(building);
            } else {
                auto a = std::make_shared<AnimalData>();
                a->boxMasterId = row->boxMasterId;
                a->level = level++ % 12 + 1;
                db->boxItemDataList.push_back(a);
                b->boxType = BoxType::ANIMAL;
            }
        }
    }
    void buildBoard() {
        map = scene.createRoot("MapManager")->addComponent<MapManager>();
        map->init();
    }
    ~FullBoard() {
        scene.clear();
        engine::TweenManager::instance().clear();
        engine::Scene::setCurrent(nullptr);
    }
};
}  // namespace

// Building every tile and item object from the saved records, as at scene start.
static void BM_BoardInit(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto board = std::make_unique<FullBoard>();
        state.ResumeTiming();
        board->buildBoard();
        benchmark::DoNotOptimize(board->map->getBoxItemList().size());
        state.PauseTiming();
        board.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BoardInit)->Unit(benchmark::kMicrosecond);

// The sort button on a full board.
static void BM_BoardSort(benchmark::State& state) {
    FullBoard board;
    board.buildBoard();
    for (auto _ : state) {
        board.map->sortList();
        board.map->randomList();
        // Let the glides of this round finish, as they would between two presses.
        engine::TweenManager::instance().update(1.0f);
    }
}
BENCHMARK(BM_BoardSort)->Unit(benchmark::kMicrosecond);

// One frame of a full board: play timers, hops and tile tweens.
static void BM_BoardFrame(benchmark::State& state) {
    FullBoard board;
    board.buildBoard();
    board.scene.runStarts();
    for (auto _ : state) {
        engine::Time::advance(1.0f / 60);
        board.scene.runStarts();
        board.scene.update();
        engine::TweenManager::instance().update(1.0f / 60);
        board.scene.flushDestroyed();
    }
}
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMicrosecond);
