#include "game/DebugManager.hpp"

#include <memory>

#include "core/DatabaseManager.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Scene.hpp"

namespace Tumblepaw {

void DebugManager::reset() {
    DatabaseManager* db = DatabaseManager::i();
    if (!db) {
        engine::log::error("game reset: no DatabaseManager in the scene");
        return;
    }
    for (const auto& played : db->playerAnimalDataList) {
        if (!played) continue;
        std::shared_ptr<PermanentUserAnimalData> kept;
        for (const auto& p : db->userAnimalDataList)
            if (p && p->level == played->level) {
                kept = p;
                break;
            }
        if (kept) {
            kept->rebirthCount += 1;
        } else {
            auto fresh = std::make_shared<PermanentUserAnimalData>();
            fresh->level = played->level;
            fresh->rebirthCount = 1;
            db->userAnimalDataList.push_back(std::move(fresh));
        }
    }
    db->save();
    db->reset();
    engine::log::error("!!! Delete All !!!");
    if (engine::Scene* scene = engine::Scene::current()) scene->reload();
}

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<DebugManager>("DebugManager")
                            .op("reset", &DebugManager::reset)
                            .done();
}

}  // namespace Tumblepaw
