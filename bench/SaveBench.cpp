// The once-a-second save of a full board: encoding, Base64 and the store write + commit of the
// nine keys. The figure that matters is the per-save median (counter "median_us"); target 0.5 ms.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/DatabaseManager.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/store/PreferenceStore.hpp"

namespace {

namespace fs = std::filesystem;
using namespace Tumblepaw;

// A fixed stamp rather than the clock, so the dates in the records are the same in every run.
constexpr int64_t kNow = 639'021'168'000'000'000;

// ~40 tiles each with an item, ~30 animal levels: a board late in a long run.
void fillBoard(DatabaseManager& db) {
    db.playerData = std::make_shared<PlayerData>();
    db.playerData->level = 31;
    db.playerData->gold = 1.234567e15;
    db.playerData->lastUpdated = {kNow, engine::DateTime::Kind::Local};
    db.mapData = std::make_shared<MapData>();
    db.mapData->level = 12;
    for (int i = 0; i < 40; ++i) {
        auto tile = std::make_shared<BoxData>();
        tile->boxMasterId = 1000 + i;
        // Rows of seven: x runs from -3 to 3 and y from -3 to 2, the last row holding only five
        // tiles.
        tile->x = i % 7 - 3;
        tile->y = i / 7 - 3;
        // Tested before the multiples of 7, so tile 0 is a building. The split is 4 buildings (0,
        // 10, 20, 30), 5 baskets (7, 14, 21, 28, 35) and 31 animals.
        if (i % 10 == 0) {
            tile->boxType = BoxType::BUILDING;
            auto b = std::make_shared<BuildingData>();
            b->boxMasterId = tile->boxMasterId;
            b->level = 4;
            b->exp = 1234.5678 * i;
            db.boxItemDataList.push_back(b);
        } else if (i % 7 == 0) {
            tile->boxType = BoxType::BASKET;
            auto b = std::make_shared<BasketData>();
            b->boxMasterId = tile->boxMasterId;
            b->basketType = BasketType::SHOPBAG;
            b->level = i % 30 + 1;
            db.boxItemDataList.push_back(b);
        } else {
            tile->boxType = BoxType::ANIMAL;
            auto a = std::make_shared<AnimalData>();
            a->boxMasterId = tile->boxMasterId;
            a->level = i % 30 + 1;
            // Rounds down to the building that heads the animal's group of ten: tile 27 gives
            // 1020, the id of tile 20.
            a->attackBoxMasterId = 1000 + (i / 10) * 10;
            db.boxItemDataList.push_back(a);
        }
        db.boxDataList.push_back(tile);
    }
    for (int level = 1; level <= 30; ++level) {
        auto p = std::make_shared<PlayerAnimalData>();
        p->level = level;
        p->shopCount = level * 3;
        p->mergeCount = level * 7;
        p->lastShopRewardDate = {kNow - level * 864'000'000'000LL, engine::DateTime::Kind::Local};
        db.playerAnimalDataList.push_back(p);
        auto u = std::make_shared<PermanentUserAnimalData>();
        u->level = level;
        u->rebirthCount = 2;
        db.userAnimalDataList.push_back(u);
    }
    db.userOptionData = std::make_shared<UserOptionData>();
    db.userConfigData = std::make_shared<PermanentUserConfigData>();
    db.userConfigData->music = 0.8f;
    db.userConfigData->playTime = 123456.789;
    db.userToolData = std::make_shared<PermanentUserToolData>();
}

fs::path benchDir() {
    // mkdtemp overwrites the X's in place, so it needs a writable string, which then holds the
    // real folder name. A failure gives an empty path.
    std::string tmpl = (fs::temp_directory_path() / "snoutville-savebench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return {};
    return tmpl;
}

// onDisk: a real store file with the end-of-frame commit; otherwise the store stays in memory
// and the figure is encoding and Base64 alone.
void saveBoard(benchmark::State& state, bool onDisk) {
    fs::path dir = onDisk ? benchDir() : fs::path();
    // The in-memory mode passes an empty path to open on purpose, so a folder that could not be
    // made must be caught here, or the disk figure would measure memory instead.
    if (onDisk && dir.empty()) {
        state.SkipWithError("no temp folder");
        return;
    }
    engine::PreferenceStore& store = engine::PreferenceStore::instance();
    if (!store.open(dir.string())) {
        state.SkipWithError("store did not open");
        return;
    }
    std::vector<double> us;
    {
        // The inner block destroys the scene and its DatabaseManager before the store is emptied
        // and closed.
        engine::Scene scene;
        engine::Scene::setCurrent(&scene);
        auto* db = scene.createRoot("DatabaseManager")->addComponent<DatabaseManager>();
        fillBoard(*db);
        // Item 1 is an animal because 1 is a multiple of neither 10 nor 7. The cast is unchecked,
        // so any change to the order in fillBoard must keep an animal here.
        auto* animal = static_cast<AnimalData*>(db->boxItemDataList[1].get());
        unsigned frame = 0;
        for (auto _ : state) {
            // What a second of play changes: the gold, and now and then an animal.
            ++frame;
            db->playerData->gold += 37.5;
            animal->level = static_cast<int32_t>(frame % 30 + 1);
            // Timed by hand because the median and p99 need single samples. The edits above stay
            // out of these samples, though the framework's own time includes them.
            auto t0 = std::chrono::steady_clock::now();
            db->save();
            bool ok = store.commitFrame();
            auto t1 = std::chrono::steady_clock::now();
            if (!ok) {
                state.SkipWithError("commit failed");
                break;
            }
            us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        }
        // Sums the text lengths of the nine stored values, so it has to run before deleteAll.
        size_t bytes = 0;
        for (const char* s :
             {DatabaseManager::PLAYER_DATA, DatabaseManager::MAP_DATA, DatabaseManager::BOX_DATA,
              DatabaseManager::BOX_ITEM_DATA, DatabaseManager::PLAYER_ANIMAL_DATA,
              DatabaseManager::USER_OPTION_DATA, DatabaseManager::USER_ANIMAL_DATA,
              DatabaseManager::USER_CONFIG_DATA, DatabaseManager::USER_TOOL_DATA})
            bytes += store.getString(DatabaseManager::key(s)).size();
        state.counters["text_bytes"] = static_cast<double>(bytes);
        engine::Scene::setCurrent(nullptr);
    }
    // Both benchmarks share this one store instance, so it is emptied and closed before the next
    // one opens it.
    store.deleteAll();
    store.close();
    std::error_code ec;
    if (onDisk) fs::remove_all(dir, ec);
    // A failure on the first save leaves no samples, and the indexing below needs at least one.
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us[us.size() / 2];
    // With 2000 samples this is index 1980, which leaves 19 samples above it.
    state.counters["p99_us"] = us[us.size() * 99 / 100];
}

void BM_SaveFullBoardToFile(benchmark::State& s) {
    saveBoard(s, true);
}
void BM_SaveFullBoardEncodeOnly(benchmark::State& s) {
    saveBoard(s, false);
}

BENCHMARK(BM_SaveFullBoardToFile)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_SaveFullBoardEncodeOnly)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
