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
#include "ui/UIManager.hpp"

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

engine::SceneNode* BuildingCanvasRenderer::readyNode() const {
    if (!levelupLabel) return nullptr;
    // The label stands on a pill when the layout gives it one.
    engine::SceneNode* n = levelupLabel->node();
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
    // An empty gauge under a house nobody plays with reads as a blank strip; it shows once there
    // is progress, a dog to bring some, or the building is ready.
    const bool gaugeShown = amount > 0 || data.canLevelup || (next && dogPlaysWith(&data));
    if (fill) {
        fill->fillAmount = amount;
        if (engine::SceneNode* gauge = fill->node()->parent(); gauge && gauge != node())
            gauge->setActive(gaugeShown);
    }
    if (engine::SceneNode* ready = readyNode()) {
        const bool wasShown = ready->activeSelf();
        ready->setActive(data.canLevelup);
        // Becoming ready is news: the cue pops in once.
        if (data.canLevelup && !wasShown) {
            ready->localScale = {0.6f, 0.6f, 1};
            engine::Tween::scaleTo(ready, 1.0f, 0.25f).ease(engine::Ease::OutBack);
        }
    }
    // While it gains, the gauge says how far, never past the target: "1.2k / 5k".
    if (expLabel) {
        const bool gaining = next && gaugeShown && !data.canLevelup;
        expLabel->node()->setActive(gaining);
        if (gaining)
            expLabel->text = GoldLogic::getGoldStr(std::min<double>(data.exp, next->require_exp)) + " / " +
                             GoldLogic::getGoldStr(next->require_exp);
    }
    if (engine::SceneNode* h = hintNode()) h->setActive(hintShown() && !hintCovered_);
}

void BuildingCanvasRenderer::update() {
    engine::SceneNode* parent = node()->parent();
    auto* building = parent ? parent->getComponent<Building>() : nullptr;
    if (!building || !building->buildingData) return;
    const BuildingData& data = *building->buildingData;
    checkIn_ -= engine::Time::deltaTime();
    const bool look = checkIn_ <= 0;
    if (look) checkIn_ = HINT_CHECK;
    // A dog put to play here (or taken away) shows or hides the gauge it fills.
    if (look)
        if (const bool linked = dogPlaysWith(&data); linked != linked_) {
            linked_ = linked;
            render();
        }
    if (hintShown()) {
        if (dogPlaysWith(&data)) return dismissHint();
        // A screen or the tools fan over the board hides the balloon, and its time waits.
        if (look)
            if (const bool covered = !boardShown(); covered != hintCovered_) {
                hintCovered_ = covered;
                if (engine::SceneNode* h = hintNode()) h->setActive(!covered);
            }
        if (hintCovered_) return;
        hintLeft_ -= engine::Time::deltaTime();
        if (hintLeft_ <= 0) dismissHint();
        return;
    }
    DatabaseManager* db = DatabaseManager::i();
    PermanentUserConfigData* config = db ? db->userConfigData.get() : nullptr;
    if (!look || !config || config->buildingHintSeen) return;
    // A player who already has a dog playing at a house has found out on their own.
    if (dogPlaysWith(nullptr)) {
        config->buildingHintSeen = true;
        return;
    }
    // A new player learns merging first: a new game starts with dogs all round the house.
    if (!everMerged() || !dogBeside(data)) return;
    // Not behind the tutorial, a dialog or the tools fan, where nobody would read it.
    if (!boardShown()) return;
    // Told now, so that quitting while it shows does not tell it again.
    config->buildingHintSeen = true;
    hintLeft_ = HINT_TIME;
    if (engine::SceneNode* h = hintNode()) {
        h->setActive(true);
        h->localScale = {0.6f, 0.6f, 1};
        engine::Tween::scaleTo(h, 1.0f, 0.25f).ease(engine::Ease::OutBack);
    }
}

bool BuildingCanvasRenderer::boardShown() {
    if (auto* ui = UIModule::UIManager::i(); ui && ui->toolsShowing) return false;
    bool shown = true;
    KeyboardFocus::controls(&shown);
    return shown;
}

void BuildingCanvasRenderer::dismissHint() {
    hintLeft_ = 0;
    hintCovered_ = false;
    if (engine::SceneNode* h = hintNode()) {
        engine::Tween::kill(h);
        h->localScale = engine::Vec3::one();
        h->setActive(false);
    }
}

}  // namespace Tumblepaw::BoxItemModule
