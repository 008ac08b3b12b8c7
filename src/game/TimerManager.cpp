#include "game/TimerManager.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "board/MapManager.hpp"
#include "core/DatabaseManager.hpp"
#include "game/GameTimeManager.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/math/Random.hpp"
#include "rules/AnimalLogic.hpp"
#include "rules/RateLogic.hpp"
#include "rules/ToolLogic.hpp"
#include "rules/TutorialLogic.hpp"

namespace Tumblepaw {

namespace {

// The records of the free tiles, in board order.
std::vector<std::shared_ptr<BoxData>> freeTiles(MapManager& map) {
    std::vector<std::shared_ptr<BoxData>> out;
    for (const auto& tile : map.getBoxObjectList()) {
        std::shared_ptr<BoxData> data = MapManager::getBoxData(tile.get());
        if (data && data->boxType == BoxType::BLANK) out.push_back(std::move(data));
    }
    return out;
}

}  // namespace

float TimerManager::getSpawnTime() {
    if (TutorialLogic::isTutor()) return TUTORIAL_TIME;
    DatabaseManager* db = DatabaseManager::i();
    int level = db && db->playerData ? db->playerData->level : 0;
    float v = static_cast<float>(level + 3 - TutorialLogic::LEVEL);
    float lo = MIN_TIME;
    float hi = MAX_TIME / static_cast<float>(ToolLogic::getSpawnSpeed());
    // The lower bound is tested first: at speed 5 and more the upper one is below it and wins.
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

void TimerManager::onEnable() {
    _time = getSpawnTime();  // the first frame already drops when a tile is free
    // 10000 s is far more drops than there are tiles: the tutorial starts on a full board.
    if (TutorialLogic::isTutor()) createDrops(10000);
}

void TimerManager::update() {
    if (stopped) return;
    MapManager* map = MapManager::i();
    if (!map) return;
    if (map->isFull()) {
        _time = 0;
        return;
    }
    float interval = getSpawnTime();
    GameTimeManager* clock = GameTimeManager::i();
    float step = clock ? clock->deltaTime : 0.0f;
    _time = std::clamp(_time + step, 0.0f, interval);
    // Nothing placed: stay at the interval and try again next frame.
    if (_time >= interval && createDrop()) _time = 0;
}

bool TimerManager::createDrop() {
    MapManager* map = MapManager::i();
    if (!map) return false;
    std::vector<std::shared_ptr<BoxData>> tiles = freeTiles(*map);
    if (tiles.empty()) return false;
    std::shared_ptr<BoxData> tile =
        tiles[static_cast<size_t>(engine::Random::range(0, static_cast<int>(tiles.size())))];
    DropType d = RateLogic::getDropType();
    if (d == DropType::ANIMAL) {
        auto master = AnimalLogic::makeAnimal();
        return master && map->createAnimal(tile, master);
    }
    if (d == DropType::BASKET) return map->createBasket(tile, BasketType::ANIMAL) != nullptr;
    // The treasure and tool kinds share their names and values with the basket kinds.
    return map->createBasket(tile, static_cast<BasketType>(static_cast<int32_t>(d))) != nullptr;
}

void TimerManager::createDrops(double time) {
    MapManager* map = MapManager::i();
    if (!map) return;
    double n = std::floor(time / static_cast<double>(getSpawnTime()));
    double free = static_cast<double>(freeTiles(*map).size());
    // Also turns a negative or NaN time into no drops.
    if (!(n > 0)) return;
    int count = static_cast<int>(std::min(n, free));
    for (int i = 0; i < count; ++i)
        if (!createDrop()) break;
}

void TimerManager::attachTimer() {
    // Taps within one frame all land on the same one-second step.
    if (GameTimeManager* clock = GameTimeManager::i()) clock->count = 0;
    DatabaseManager* db = DatabaseManager::i();
    if (db && db->userConfigData) db->userConfigData->fastCount += 1;
}

float TimerManager::getSpawnTimeNext() const {
    float interval = getSpawnTime();
    if (!(interval > 0)) return 0;
    return std::clamp(_time / interval, 0.0f, 1.0f);
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<TimerManager>("TimerManager")
                            .field("stopped", &TimerManager::stopped)
                            .done();
}

}  // namespace Tumblepaw
