#include "items/Animal.hpp"

#include "board/MapLogic.hpp"
#include "board/MapManager.hpp"
#include "core/DatabaseManager.hpp"
#include "core/GameDefine.hpp"
#include "items/AnimalGesture.hpp"
#include "items/AnimalRenderer.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/tween/Tween.hpp"
#include "rules/GoldLogic.hpp"
#include "rules/ToolLogic.hpp"

namespace Tumblepaw::BoxItemModule {

namespace {
const bool registered = engine::ComponentRegistry::instance().add<Animal>("Animal").done();
}

void Animal::init(std::shared_ptr<AnimalData> data) {
    animalData = std::move(data);
    auto tile = getBoxData();
    engine::Vec3 p = tile ? MapLogic::getWorldPosition(*tile) : node()->position();
    node()->setPosition({p.x, p.y + 0.2f, 0});
    engine::Tween::moveY(node(), p.y, 0.3f);
}

void Animal::destroy() {
    if (MapManager* map = MapManager::i()) map->removeBoxItem(node());
    node()->destroy();
}

std::shared_ptr<BoxData> Animal::getBoxData() const {
    return animalData ? MapLogic::getBoxData(animalData->boxMasterId) : nullptr;
}

void Animal::attack() {
    if (!animalData) return;
    double gold = GameDefine::ATTACK_TIME * GoldLogic::makeGold(*animalData);
    if (ToolLogic::isDoubleMode()) gold *= 2;
    DatabaseManager* db = DatabaseManager::i();
    if (db && db->playerData) db->playerData->gold += gold;
    if (auto* r = node()->getComponent<AnimalRenderer>()) r->attackEffect();
}

void Animal::move(const std::shared_ptr<BoxData>& boxData) {
    if (!animalData || !boxData) return;
    if (auto from = getBoxData()) from->boxType = BoxType::BLANK;
    boxData->boxType = BoxType::ANIMAL;
    animalData->boxMasterId = boxData->boxMasterId;
    kill();
    moveTo(MapLogic::getWorldPosition(*boxData).xy());
    resetTimer();
    checkBuilding();
}

void Animal::resetMove() {
    if (auto tile = getBoxData()) moveTo(MapLogic::getWorldPosition(*tile).xy());
}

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

    if (toType == BoxType::ANIMAL && otherObject && otherObject != node())
        if (auto* otherAnimal = otherObject->getComponent<Animal>()) {
            otherAnimal->render();
            otherAnimal->checkBuilding();
            otherAnimal->resetTimer();
        }
}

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
            move(tile);
            linkAndPlay(*boxData);
            return true;
        }
    }
    resetMove();
    return false;
}

void Animal::linkAndPlay(const BoxData& building) {
    animalData->attackBoxMasterId = building.boxMasterId;
    attack();
    resetTimer();
}

void Animal::checkBuilding() {
    if (!animalData || animalData->attackBoxMasterId <= 0) return;
    auto own = getBoxData();
    auto building = MapLogic::getBoxData(animalData->attackBoxMasterId);
    if (own && building && MapLogic::isNeighbor(*own, *building)) return;
    animalData->attackBoxMasterId = 0;
    render();
}

void Animal::resetTimer() {
    if (auto* g = node()->getComponent<AnimalGesture>()) g->resetTimer();
}

void Animal::render() {
    if (auto* r = node()->getComponent<AnimalRenderer>()) r->render();
}

}  // namespace Tumblepaw::BoxItemModule
