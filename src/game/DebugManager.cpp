#include "game/DebugManager.hpp"

#include <algorithm>
#include <memory>

#include "core/DatabaseManager.hpp"
#include "minigame/MiniGameManager.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/Scene.hpp"
#include "ui/RewardGranter.hpp"

namespace Tumblepaw {

void DebugManager::reset() {
    DatabaseManager* db = DatabaseManager::i();
    if (!db) {
        engine::log::error("game reset: no DatabaseManager in the scene");
        return;
    }
    // The shop and the list make a progress record for every level they show; only the levels
    // this run reached (up to its best dog) earn a rebirth.
    int reached = db->playerData ? db->playerData->level : 0;
    for (const auto& item : db->boxItemDataList)
        if (const auto* animal = dynamic_cast<const AnimalData*>(item.get()))
            reached = std::max(reached, animal->level);
    for (const auto& played : db->playerAnimalDataList) {
        if (!played || played->level > reached) continue;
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
    MiniGameManager::clearHeldShopBags();  // they belong to the board of the run just ended
    UIModule::RewardGranter::clearHeldBaskets();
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
