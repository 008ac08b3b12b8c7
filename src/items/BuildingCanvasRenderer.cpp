#include "items/BuildingCanvasRenderer.hpp"

#include <algorithm>

#include "core/AnimalData.hpp"
#include "core/DatabaseManager.hpp"
#include "items/Building.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/scene/SceneNode.hpp"
#include "rules/GoldLogic.hpp"

namespace Tumblepaw::BoxItemModule {

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<BuildingCanvasRenderer>("BuildingCanvasRenderer")
                            .field("fill", &BuildingCanvasRenderer::fill)
                            .field("levelupLabel", &BuildingCanvasRenderer::levelupLabel)
                            .field("expLabel", &BuildingCanvasRenderer::expLabel)
                            .field("hint", &BuildingCanvasRenderer::hint)
                            .done();

bool hasNeighbour(const BuildingData& building) {
    DatabaseManager* db = DatabaseManager::i();
    if (!db) return false;
    for (const auto& record : db->boxItemDataList)
        if (auto* animal = dynamic_cast<const AnimalData*>(record.get());
            animal && animal->attackBoxMasterId == building.boxMasterId)
            return true;
    return false;
}
}  // namespace

bool BuildingCanvasRenderer::showsHint(const BuildingData& data, double requireExp, bool neighbour) {
    return neighbour && data.level <= 1 && !data.canLevelup && requireExp > 0 &&
           data.exp < HINT_UNTIL * requireExp;
}

void BuildingCanvasRenderer::render() {
    engine::SceneNode* parent = node()->parent();
    auto* building = parent ? parent->getComponent<Building>() : nullptr;
    if (!building || !building->buildingData) return;
    const BuildingData& data = *building->buildingData;
    auto next = building->getNextMaster();
    float amount = 1;
    if (next && next->require_exp > 0)
        amount = std::clamp(static_cast<float>(data.exp / next->require_exp), 0.0f, 1.0f);
    const bool gaugeShown = amount > 0 || data.canLevelup;
    if (fill) {
        fill->fillAmount = amount;
        // An empty gauge says nothing and reads as a blank strip under the house: it shows once
        // there is progress (or the building is ready).
        if (engine::SceneNode* gauge = fill->node()->parent(); gauge && gauge != node())
            gauge->setActive(gaugeShown);
    }
    if (levelupLabel) levelupLabel->node()->setActive(data.canLevelup);
    // While it gains, the gauge says how far: "1.2k / 5k".
    if (expLabel) {
        const bool gaining = next && gaugeShown && !data.canLevelup;
        expLabel->node()->setActive(gaining);
        if (gaining)
            expLabel->text =
                GoldLogic::getGoldStr(data.exp) + " / " + GoldLogic::getGoldStr(next->require_exp);
    }
    // A first building learns its players: dogs beside it make it grow.
    if (hint) hint->node()->setActive(next && showsHint(data, next->require_exp, hasNeighbour(data)));
}

}  // namespace Tumblepaw::BoxItemModule
