#include "items/BuildingCanvasRenderer.hpp"

#include <algorithm>

#include "items/Building.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/scene/SceneNode.hpp"

namespace Tumblepaw::BoxItemModule {

namespace {
const bool registered = engine::ComponentRegistry::instance()
                            .add<BuildingCanvasRenderer>("BuildingCanvasRenderer")
                            .field("fill", &BuildingCanvasRenderer::fill)
                            .field("levelupLabel", &BuildingCanvasRenderer::levelupLabel)
                            .done();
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
    if (fill) {
        fill->fillAmount = amount;
        // An empty gauge says nothing and reads as a blank strip under the house: it shows once
        // there is progress (or the building is ready).
        if (engine::SceneNode* gauge = fill->node()->parent(); gauge && gauge != node())
            gauge->setActive(amount > 0 || data.canLevelup);
    }
    if (levelupLabel) levelupLabel->node()->setActive(data.canLevelup);
}

}  // namespace Tumblepaw::BoxItemModule
