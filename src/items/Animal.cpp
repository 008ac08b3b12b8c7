/*
 * Carries out what can happen to an animal on the board: earning, moving, swapping places, linking
 * to a building, merging and being sold. The tile number in its record is its position; the tile's
 * type and the object on screen are brought in line with it by each move. Merging and selling end
 * the same way: the record leaves the database list, listeners are told, and the object is
 * destroyed last because the steps before still use it. Changes of tile finish by restarting the
 * gesture timer and checking that a linked building is still next door.
 */
#include "items/Animal.hpp"

#include <algorithm>

#include "board/MapLogic.hpp"
#include "board/MapManager.hpp"
#include "core/DatabaseManager.hpp"
#include "core/GameDefine.hpp"
#include "items/AnimalGesture.hpp"
#include "items/AnimalRenderer.hpp"
#include "items/ComboManager.hpp"
#include "items/EffectManager.hpp"
#include "master/MasterLogic.hpp"
#include "platform/hub/NotificationCenter.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/tween/Tween.hpp"
#include "rules/AnimalLogic.hpp"
#include "rules/GoldLedger.hpp"
#include "rules/GoldLogic.hpp"
#include "rules/ToolLogic.hpp"
#include "services/GameUtil.hpp"
#include "services/VibrationWrapper.hpp"
#include "ui/AnimalLevelupCanvas.hpp"
#include "ui/ClaimFlight.hpp"
#include "ui/DialogManager.hpp"
#include "ui/MainOptionMenuCanvas.hpp"

namespace Tumblepaw::BoxItemModule {

namespace {
const bool registered = engine::ComponentRegistry::instance().add<Animal>("Animal").done();

// Finds the object through its record's tile number, so it must be asked before a swap changes
// those numbers. Null when nothing stands there.
engine::SceneNode* itemObjectOn(int boxMasterId) {
    MapManager* map = MapManager::i();
    if (!map) return nullptr;
    for (const auto& ref : map->getBoxItemList())
        if (auto data = MapManager::getItemData(ref.get()); data && data->boxMasterId == boxMasterId)
            return ref.get();
    return nullptr;
}

// Compares pointers, not contents, so another animal of the same level stays in the list.
void removeRecord(const std::shared_ptr<BoxItemAbst>& record) {
    DatabaseManager* db = DatabaseManager::i();
    if (!db) return;
    auto& list = db->boxItemDataList;
    list.erase(std::remove(list.begin(), list.end(), record), list.end());
}
}  // namespace

void Animal::init(std::shared_ptr<AnimalData> data) {
    animalData = std::move(data);
    auto tile = getBoxData();
    engine::Vec3 p = tile ? MapLogic::getWorldPosition(*tile) : node()->position();
    // Starts 0.2 above the tile and settles onto it in 0.3 seconds. Without a tile the current
    // position serves as the resting place.
    node()->setPosition({p.x, p.y + 0.2f, 0});
    engine::Tween::moveY(node(), p.y, 0.3f);
}

// The map drops its entry while the node still exists; the node goes after that.
void Animal::destroy() {
    if (MapManager* map = MapManager::i()) map->removeBoxItem(node());
    node()->destroy();
}

// Looked up from the record each time, so the answer changes as soon as `boxMasterId` does. Code
// that needs the old tile must fetch it before writing the number.
std::shared_ptr<BoxData> Animal::getBoxData() const {
    return animalData ? MapLogic::getBoxData(animalData->boxMasterId) : nullptr;
}

// Pays one attack's worth at once: ATTACK_TIME times the animal's gold rate, twice that in double
// mode.
void Animal::attack() {
    if (!animalData) return;
    double gold = GameDefine::ATTACK_TIME * GoldLogic::makeGold(*animalData);
    if (ToolLogic::isDoubleMode()) gold *= 2;
    DatabaseManager* db = DatabaseManager::i();
    if (db && db->playerData) GoldLedger::pay(*db->playerData, gold, GoldLedger::Source::PLAY);
    // No number over the board: the steady earnings gather into the HUD's gold pill.
    if (auto* r = node()->getComponent<AnimalRenderer>()) r->attackEffect();
}

// Expects a free tile, as whatever type it had is overwritten; an occupied one goes through
// `changeMove`.
void Animal::move(const std::shared_ptr<BoxData>& boxData) {
    if (!animalData || !boxData) return;
    // The old tile is freed before the new one is taken, so a move onto the animal's own tile
    // still ends as ANIMAL.
    if (auto from = getBoxData()) from->boxType = BoxType::BLANK;
    boxData->boxType = BoxType::ANIMAL;
    animalData->boxMasterId = boxData->boxMasterId;
    kill();
    moveTo(MapLogic::getWorldPosition(*boxData).xy());
    resetTimer();
    checkBuilding();
}

// Slides the object back to the tile its record names; no record changes.
void Animal::resetMove() {
    if (auto tile = getBoxData()) moveTo(MapLogic::getWorldPosition(*tile).xy());
}

// Swaps places with whatever stands on the tile. Both the record and the object there are looked
// up before any number changes, because afterwards the same tile number would find this animal.
void Animal::changeMove(const std::shared_ptr<BoxData>& boxData) {
    if (!animalData || !boxData) return;
    auto fromTile = getBoxData();
    DatabaseManager* db = DatabaseManager::i();
    if (!fromTile || !db) return resetMove();
    BoxType fromType = fromTile->boxType;
    BoxType toType = boxData->boxType;

    std::shared_ptr<BoxItemAbst> other;
    for (const auto& r : db->boxItemDataList)
        if (r && r->boxMasterId == boxData->boxMasterId) {
            other = r;
            break;
        }
    engine::SceneNode* otherObject = nullptr;
    if (MapManager* map = MapManager::i())
        for (const auto& ref : map->getBoxItemList())
            if (auto data = MapManager::getItemData(ref.get());
                data && data->boxMasterId == boxData->boxMasterId) {
                otherObject = ref.get();
                break;
            }
    if (!other) {
        engine::log::warning("changeMove: nothing stands on tile {}", boxData->boxMasterId);
        return resetMove();
    }

    // Numbers and types are exchanged together: an animal from tile 4 dropped on a building on
    // tile 9 leaves tile 4 as BUILDING and tile 9 as ANIMAL.
    animalData->boxMasterId = boxData->boxMasterId;
    other->boxMasterId = fromTile->boxMasterId;
    fromTile->boxType = toType;
    boxData->boxType = fromType;

    kill();
    moveTo(MapLogic::getWorldPosition(*boxData).xy());
    if (otherObject && otherObject != node()) {
        // Buildings are not BoxItemBase, so the other item is moved the same way by hand.
        engine::Tween::kill(otherObject);
        otherObject->localScale = engine::Vec3::one();
        engine::Vec3 p = MapLogic::getWorldPosition(*fromTile);
        engine::Tween::moveTo(otherObject, {p.x, p.y, 0}, 0.3f);
    }
    resetTimer();
    checkBuilding();

    // Another animal has also changed neighbours, so its own link and timer need the same care.
    if (toType == BoxType::ANIMAL && otherObject && otherObject != node())
        if (auto* otherAnimal = otherObject->getComponent<Animal>()) {
            otherAnimal->render();
            otherAnimal->checkBuilding();
            otherAnimal->resetTimer();
        }
}

// Puts the animal to work at a building. If it already stands next to it, it returns to its tile
// and links; otherwise it takes the first free neighbouring tile in the order of the directions.
// With none free it goes back and the result is false.
bool Animal::setBuilding(const std::shared_ptr<BoxData>& boxData) {
    if (!animalData || !boxData) return false;
    auto own = getBoxData();
    if (own && MapLogic::isNeighbor(*own, *boxData)) {
        resetMove();
        linkAndPlay(*boxData);
        return true;
    }
    for (const MapLogic::Direction& d : MapLogic::getDirections()) {
        auto tile = MapLogic::getBoxData(boxData->x + d.x, boxData->y + d.y);
        if (tile && tile->boxType == BoxType::BLANK) {
            // The move comes before the link: its building check may clear the old link, and the
            // new one is then set from the new tile.
            move(tile);
            linkAndPlay(*boxData);
            return true;
        }
    }
    resetMove();
    return false;
}

// Pays the first attack immediately, and the restarted timer keeps the next from following too
// soon.
void Animal::linkAndPlay(const BoxData& building) {
    animalData->attackBoxMasterId = building.boxMasterId;
    attack();
    resetTimer();
}

// Drops the link once the two tiles are no longer neighbours, or either can't be found. A number
// of 0 or less means no link.
void Animal::checkBuilding() {
    if (!animalData || animalData->attackBoxMasterId <= 0) return;
    auto own = getBoxData();
    auto building = MapLogic::getBoxData(animalData->attackBoxMasterId);
    if (own && building && MapLogic::isNeighbor(*own, *building)) return;
    animalData->attackBoxMasterId = 0;
    render();
}

bool Animal::canLevelup() const {
    return animalData && MasterLogic::getAnimalMaster(animalData->level + 1) != nullptr;
}

// Merges this animal into `target`: the target's record rises a level and stays on its tile, while
// this one disappears.
void Animal::levelup(const std::shared_ptr<AnimalData>& target) {
    DatabaseManager* db = DatabaseManager::i();
    if (!animalData || !target || !db) return;
    if (db->userConfigData && db->userConfigData->vibration) VibrationWrapper::impact(2);
    if (EffectManager* fx = EffectManager::i()) fx->seMerge();

    engine::SceneNode* targetObject = itemObjectOn(target->boxMasterId);
    auto playerAnimal = AnimalLogic::getPlayerAnimalData(animalData->level);
    int next = target->level + 1;
    auto nextMaster = MasterLogic::getAnimalMaster(next);
    if (!nextMaster) {
        engine::log::warning("levelup: no level {} to merge into", next);
        return;
    }
    if (playerAnimal) playerAnimal->mergeCount += 1;
    // Two animals of the old level make way for one of the next.
    double incomeGain = GoldLogic::makeEarnGold(*nextMaster) - 2 * GoldLogic::makeGold(*animalData);
    // With old animals earning 5 each and the next level 12, the gain is 12 - 2 * 5 = 2, or 4 in
    // double mode.
    if (ToolLogic::isDoubleMode()) incomeGain *= 2;
    target->level = next;

    // Only a level above the player's best opens the dialog; repeating a known merge doesn't.
    if (db->playerData && db->playerData->level < next) {
        db->playerData->level = next;
        // Not this animal: it is gone by the time the dialog opens. The burst plays out first.
        if (GameUtil* util = GameUtil::Instance())
            util->wait(UIModule::AnimalLevelupCanvas::BURST_TIME, [nextMaster] {
                if (auto* dialogs = UIModule::DialogManager::i()) dialogs->showAnimalLevelup(nextMaster);
            });
        if (MapManager* map = MapManager::i()) map->checkLevelup();
    }

    // Drawn after the record has its new level, so the object shows the merged animal.
    if (targetObject)
        if (auto* r = targetObject->getComponent<AnimalRenderer>()) {
            r->render();
            r->fxLevelup();
        }

    // Only the list lets go of the record here. This object still holds it, and the bonus and the
    // freed tile below are read from it.
    removeRecord(animalData);
    engine::NotificationCenter::instance().post(this, "onChangeBoxItemList");
    engine::NotificationCenter::instance().post(
        this, "onLevelup", {{"sceneNode", engine::Ref<engine::SceneNode>(targetObject)}});

    // Delivery is synchronous, so the count already includes this merge.
    ComboManager* comboManager = ComboManager::i();
    int c = comboManager ? comboManager->getCombo() : 0;
    double bonus = 0;
    // A combo of 1 pays nothing extra; a combo of 3 pays three attacks of the old level, since
    // this record's level was never raised.
    if (c > 1 && db->playerData) {
        bonus = c * GameDefine::ATTACK_TIME * GoldLogic::makeGold(*animalData);
        if (ToolLogic::isDoubleMode()) bonus *= 2;
        GoldLedger::pay(*db->playerData, bonus, GoldLedger::Source::PLAY);
    }
    std::optional<engine::Vec2> freed;
    if (auto from = getBoxData()) freed = MapLogic::getWorldPosition(*from).xy();
    if (EffectManager* fx = EffectManager::i()) fx->showMerge(targetObject, incomeGain, c, bonus, freed);
    destroy();
}

// `soldAt` is the screen point of a sale on the strip; without it the gold flies from where the
// animal stands.
void Animal::sell(std::optional<engine::Vec2> soldAt) {
    DatabaseManager* db = DatabaseManager::i();
    if (!animalData || !db) return;
    // The sale price isn't doubled in double mode, unlike attacks and combo bonuses.
    const double earned = GoldLogic::makeSellGold(*animalData);
    if (db->playerData) GoldLedger::pay(*db->playerData, earned, GoldLedger::Source::PLAY);
    // Noted before `soldAt` may be filled in from the camera, after which the two kinds of sale
    // would look alike.
    const bool onStrip = soldAt.has_value();
    if (!soldAt)
        if (const engine::Camera* camera = engine::Camera::main()) {
            const engine::Vec3 s = camera->worldToScreenPoint(node()->position());
            soldAt = engine::Vec2{s.x, s.y};
        }
    if (UIModule::ClaimFlight* flight = UIModule::ClaimFlight::get(); flight && soldAt)
        flight->gold(*soldAt, earned);
    if (auto* strip = MainOptionMenuCanvas::i(); strip && onStrip) {
        strip->setSellPrice(earned);
        strip->showSold();
    }
    // The tile is free and the record gone before listeners hear of the change, so they find the
    // board as it is after the sale.
    if (auto tile = getBoxData()) tile->boxType = BoxType::BLANK;
    removeRecord(animalData);
    engine::NotificationCenter::instance().post(this, "onChangeBoxItemList");
    destroy();
}

void Animal::resetTimer() {
    if (auto* g = node()->getComponent<AnimalGesture>()) g->resetTimer();
}

void Animal::render() {
    if (auto* r = node()->getComponent<AnimalRenderer>()) r->render();
}

}  // namespace Tumblepaw::BoxItemModule
