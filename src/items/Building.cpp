/*
 * Turns seconds away into experience and taps into levels. attack() adds what the linked animals
 * earned and sets canLevelup once the requirement is met; tap() spends that readiness, raises the
 * level and has the picture and gauge redrawn. Both work on the shared buildingData, and neither
 * changes it before init() has supplied it.
 */
#include "items/Building.hpp"

#include "core/DatabaseManager.hpp"
#include "items/BuildingCanvasRenderer.hpp"
#include "items/BuildingRenderer.hpp"
#include "items/TapMoveSelection.hpp"
#include "master/MasterLogic.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/scene/SceneNode.hpp"
#include "rules/GoldLogic.hpp"

namespace Tumblepaw::BoxItemModule {

namespace {
const bool registered =
    engine::ComponentRegistry::instance().add<Building>("Building").op("tap", &Building::tap).done();
}

void Building::start() {
    engine::NotificationCenter::instance().addObserver(
        this, "onGesture", [this](const engine::Notification& n) { onGesture(n); });
}

void Building::onGesture(const engine::Notification& notification) {
    // The notification names its node; a gesture on another one is dropped here.
    if (notification.get<engine::Ref<engine::SceneNode>>("sceneNode").get() != node()) return;
    if (TapMoveSelection::sendTo(node())) return;  // the selected dog plays next to it
    tap();
}

std::shared_ptr<const BuildingMaster> Building::getNextMaster() const {
    return buildingData ? MasterLogic::getBuildingMaster(buildingData->level + 1) : nullptr;
}

void Building::attack(double time) {
    DatabaseManager* db = DatabaseManager::i();
    if (!buildingData || !db) return;
    for (const auto& record : db->boxItemDataList) {
        auto* animal = dynamic_cast<AnimalData*>(record.get());
        if (!animal || animal->attackBoxMasterId != buildingData->boxMasterId) continue;
        // An attack of 5 over 60 seconds adds 300; an animal without a master row adds nothing.
        if (auto master = MasterLogic::getAnimalMasterFromData(*animal))
            buildingData->exp += static_cast<double>(master->attack) * time;
    }
    auto next = getNextMaster();
    // With no level above, the experience just added stays uncapped and the building is not marked
    // ready.
    if (!next) return;
    if (buildingData->exp >= next->require_exp) {
        // Surplus is dropped: with 500 required, 620 becomes 500.
        buildingData->exp = next->require_exp;
        buildingData->canLevelup = true;
    }
    // Drawn after the cap, so a building that just became ready says so at once.
    auto* renderer = node()->getComponent<BuildingRenderer>();
    if (renderer && renderer->canvasRenderer) renderer->canvasRenderer->render();
}

void Building::tap() {
    if (auto* renderer = node()->getComponent<BuildingRenderer>(); renderer && renderer->canvasRenderer)
        renderer->canvasRenderer->dismissHint();
    if (!buildingData || !buildingData->canLevelup) return;
    auto next = getNextMaster();
    // The flag alone is not enough: the experience is compared again with the next level's row as
    // it stands now.
    if (!next || buildingData->exp < next->require_exp) return;
    buildingData->level += 1;
    buildingData->canLevelup = false;
    buildingData->exp = 0;
    // Comes after the data changes, because the picture is chosen from the new level and the gauge
    // from the reset experience and flag.
    if (auto* renderer = node()->getComponent<BuildingRenderer>()) {
        renderer->fxLevelup();
        renderer->render();
        if (renderer->canvasRenderer) renderer->canvasRenderer->render();
    }
}

}  // namespace Tumblepaw::BoxItemModule
