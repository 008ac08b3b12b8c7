#include "items/BuildingCanvasRenderer.hpp"

#include <algorithm>

#include "board/MapLogic.hpp"
#include "core/AnimalData.hpp"
#include "core/DatabaseManager.hpp"
#include "core/PlayerAnimalData.hpp"
#include "items/Building.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/time/Time.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/Tween.hpp"
#include "presentation/KeyboardFocus.hpp"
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

// Whether a dog plays with `building`, or with any building when it is null.
bool dogPlaysWith(const BuildingData* building) {
    DatabaseManager* db = DatabaseManager::i();
    if (!db) return false;
    for (const auto& record : db->boxItemDataList)
        if (auto* animal = dynamic_cast<const AnimalData*>(record.get());
            animal && animal->attackBoxMasterId > 0 &&
            (!building || animal->attackBoxMasterId == building->boxMasterId))
            return true;
    return false;
}

bool everMerged() {
    DatabaseManager* db = DatabaseManager::i();
    if (!db) return false;
    for (const auto& a : db->playerAnimalDataList)
        if (a && a->mergeCount > 0) return true;
    return false;
}

bool dogBeside(const BuildingData& building) {
    DatabaseManager* db = DatabaseManager::i();
    auto own = MapLogic::getBoxData(building.boxMasterId);
    if (!db || !own) return false;
    for (const auto& record : db->boxItemDataList)
        if (auto* animal = dynamic_cast<const AnimalData*>(record.get()))
            if (auto tile = MapLogic::getBoxData(animal->boxMasterId);
                tile && MapLogic::isNeighbor(*tile, *own))
                return true;
    return false;
}
}  // namespace

engine::SceneNode* BuildingCanvasRenderer::hintNode() const {
    if (!hint) return nullptr;
    // The text sits in a bubble when the layout gives it one.
    engine::SceneNode* n = hint->node();
    return n->parent() && n->parent() != node() ? n->parent() : n;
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
    if (engine::SceneNode* h = hintNode()) h->setActive(hintShown());
}

void BuildingCanvasRenderer::update() {
    engine::SceneNode* parent = node()->parent();
    auto* building = parent ? parent->getComponent<Building>() : nullptr;
    if (!building || !building->buildingData) return;
    const BuildingData& data = *building->buildingData;
    if (hintShown()) {
        hintLeft_ -= engine::Time::deltaTime();
        if (hintLeft_ <= 0 || dogPlaysWith(&data)) dismissHint();
        return;
    }
    DatabaseManager* db = DatabaseManager::i();
    PermanentUserConfigData* config = db ? db->userConfigData.get() : nullptr;
    if (!config || config->buildingHintSeen) return;
    checkIn_ -= engine::Time::deltaTime();
    if (checkIn_ > 0) return;
    checkIn_ = HINT_CHECK;
    // A player who already has a dog playing at a house has found out on their own.
    if (dogPlaysWith(nullptr)) {
        config->buildingHintSeen = true;
        return;
    }
    // A new player learns merging first: a new game starts with dogs all round the house.
    if (!everMerged() || !dogBeside(data)) return;
    // Not behind the tutorial or a dialog, where nobody would read it.
    bool boardShown = true;
    KeyboardFocus::controls(&boardShown);
    if (!boardShown) return;
    // Told now, so that quitting while it shows does not tell it again.
    config->buildingHintSeen = true;
    hintLeft_ = HINT_TIME;
    if (engine::SceneNode* h = hintNode()) {
        h->setActive(true);
        h->localScale = {0.6f, 0.6f, 1};
        engine::Tween::scaleTo(h, 1.0f, 0.25f).ease(engine::Ease::OutBack);
    }
}

void BuildingCanvasRenderer::dismissHint() {
    hintLeft_ = 0;
    if (engine::SceneNode* h = hintNode()) {
        engine::Tween::kill(h);
        h->localScale = engine::Vec3::one();
        h->setActive(false);
    }
}

}  // namespace Tumblepaw::BoxItemModule
