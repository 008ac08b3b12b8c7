// A fuzzed store through the game's load and repair: the nine keys are filled from the input, then
// the records are loaded and mended the way a scene start does it (load, bring values within
// bounds, new-game records, one board). Whatever the store held, the mended records must be within
// the bounds a `save load` accepts, and no tile may hold two items. An input whose first byte is
// 0xFF goes through a whole GameManager start instead (the board's scene objects too), which costs
// a hundred times more and so runs for few inputs.
//
// Input: an optional 0xFF, then up to nine parts, one per key in store order, each a 2-byte length
// and then a mode byte: 0 leaves the key out, 1 stores the rest as text as it stands, anything else
// stores the rest as the body of that key's record kind in a valid envelope, so the fuzzer reaches
// the values behind the checksum. Run from the repository root (the assets are read from ./assets,
// or from SNOUTVILLE_ASSETS).
#include <spdlog/spdlog.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "board/MapManager.hpp"
#include "core/DatabaseManager.hpp"
#include "core/RecordBounds.hpp"
#include "core/RecordCodec.hpp"
#include "core/Records.pb.h"
#include "game/GameManager.hpp"
#include "master/MasterLogic.hpp"
#include "master/MasterManager.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/resources/Resources.hpp"
#include "platform/store/PreferenceStore.hpp"

namespace {
using namespace Tumblepaw;

const char* const kSuffixes[] = {
    DatabaseManager::PLAYER_DATA,      DatabaseManager::MAP_DATA,           DatabaseManager::BOX_DATA,
    DatabaseManager::BOX_ITEM_DATA,    DatabaseManager::PLAYER_ANIMAL_DATA, DatabaseManager::USER_OPTION_DATA,
    DatabaseManager::USER_ANIMAL_DATA, DatabaseManager::USER_CONFIG_DATA,   DatabaseManager::USER_TOOL_DATA};

// The stored text of a record of the kind under key `index` (field index + 1 of Saved) whose
// message is `body`.
std::string sealed(int index, std::string_view body) {
    pb::Saved saved;
    const auto* field = pb::Saved::descriptor()->FindFieldByNumber(index + 1);
    saved.GetReflection()
        ->MutableMessage(&saved, field)
        ->ParsePartialFromArray(body.data(), static_cast<int>(body.size()));
    return RecordCodec::sealBody(saved.SerializePartialAsString());
}

// Made once and never torn down: at exit the engine would outlive the statics it closes.
engine::Engine& engineOnce() {
    static engine::Engine* e = [] {
        spdlog::set_level(spdlog::level::off);  // every mend is logged; the fuzzer wants speed
        if (auto env = engine::Resources::environmentRoot())
            engine::Resources::setRoot(*env);
        else
            engine::Resources::setRoot("assets");
        engine::EngineOptions o;
        o.headless = true;
        o.scene = "";  // the fuzzer builds its own
        auto* made = new engine::Engine(o);
        if (!made->start()) std::abort();
        return made;
    }();
    return *e;
}

// The records of the store, loaded and mended as GameManager::awake does it, without the board's
// scene objects.
void loadAndMend(DatabaseManager& db, const RecordLimits& limits) {
    RecordBounds::Mends mends;
    db.load();
    RecordBounds::repairValues(db.records(), limits, mends);
    GameModule::GameManager::makeInitData();
    RecordBounds::repairBoard(db.records(), limits, mends);
    db.reportMends(mends);
}

void checkMended(DatabaseManager& db) {
    std::string why;
    if (!RecordBounds::check(db.records(), MasterLogic::getRecordLimits(), &why)) {
        fprintf(stderr, "mended records still out of bounds: %s\n", why.c_str());
        std::abort();
    }
    std::map<int, int> onTile;
    for (const auto& item : db.boxItemDataList)
        if (++onTile[item->boxMasterId] > 1) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Engine& engine = engineOnce();
    engine::PreferenceStore& store = engine::PreferenceStore::instance();
    store.deleteAll();
    const bool wholeStart = size > 0 && data[0] == 0xFF;
    size_t at = wholeStart ? 1 : 0;
    for (int i = 0; i < 9 && at + 3 <= size; ++i) {
        size_t len = static_cast<size_t>(data[at]) << 8 | data[at + 1];
        const uint8_t mode = data[at + 2];
        at += 3;
        len = std::min(len, size - at);
        std::string_view part(reinterpret_cast<const char*>(data + at), len);
        at += len;
        const std::string key = DatabaseManager::key(kSuffixes[i]);
        if (mode == 1)
            store.setString(key, std::string(part));
        else if (mode != 0)
            store.setString(key, sealed(i, part));
    }

    engine::Scene& scene = engine.scene();
    engine::Scene::setCurrent(&scene);
    if (!wholeStart) {
        // One manager for the inputs in a row, and the tables and limits loaded once.
        static const RecordLimits limits = [] {
            MasterManager::load();
            return MasterLogic::getRecordLimits();
        }();
        DatabaseManager* db = DatabaseManager::i();
        if (!db) db = scene.createRoot("DatabaseManager")->addComponent<DatabaseManager>();
        loadAndMend(*db, limits);
        checkMended(*db);
        return 0;
    }
    scene.clear();
    auto* db = scene.createRoot("DatabaseManager")->addComponent<DatabaseManager>();
    scene.createRoot("MapManager")->addComponent<MapManager>();
    scene.createRoot("GameManager")->addComponent<GameModule::GameManager>();  // the start itself
    checkMended(*db);
    scene.clear();
    return 0;
}
