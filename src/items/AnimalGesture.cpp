/*
 * Turns touches on a board animal into board actions and drives its play timer. A gesture
 * notification either settles a tap-to-move selection or picks the animal up; after that the
 * per-frame update follows the pointer until it is released, and the drop chooses the action from
 * the tile nearest to the animal. While the animal is not held, the same update adds up game time
 * and triggers plays. Being held is recorded in isMoving together with one shared reference to the
 * animal picked up last.
 */
#include "items/AnimalGesture.hpp"

#include <memory>
#include <optional>

#include "board/MapLogic.hpp"
#include "board/MapManager.hpp"
#include "core/DatabaseManager.hpp"
#include "core/GameDefine.hpp"
#include "game/GameTimeManager.hpp"
#include "items/Animal.hpp"
#include "items/AnimalRenderer.hpp"
#include "items/EffectManager.hpp"
#include "items/TapMoveSelection.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/time/Time.hpp"
#include "presentation/TapWrapper.hpp"
#include "rules/ComfortLogic.hpp"
#include "rules/GoldLogic.hpp"
#include "rules/ToolLogic.hpp"
#include "rules/TutorialLogic.hpp"
#include "ui/MainOptionMenuCanvas.hpp"
#include "ui/RestartOffer.hpp"

namespace Tumblepaw::BoxItemModule {

namespace {
const bool registered = engine::ComponentRegistry::instance().add<AnimalGesture>("AnimalGesture").done();

// Scans the records in list order and stops at the first one on that tile; the result is null when
// that record is not an animal.
std::shared_ptr<AnimalData> animalOn(int boxMasterId) {
    DatabaseManager* db = DatabaseManager::i();
    if (!db) return nullptr;
    for (const auto& item : db->boxItemDataList)
        if (item && item->boxMasterId == boxMasterId) return std::dynamic_pointer_cast<AnimalData>(item);
    return nullptr;
}

// A drop does not clear this reference, so it can still name an animal that was let go. Read it
// through dragged(), which also checks isMoving and the node.
engine::Ref<AnimalGesture>& draggedRef() {
    static engine::Ref<AnimalGesture> ref;
    return ref;
}
}  // namespace

AnimalGesture* AnimalGesture::dragged() {
    AnimalGesture* g = draggedRef().get();
    return g && g->isMoving && !g->node()->isDestroyed() ? g : nullptr;
}

void AnimalGesture::awake() {
    engine::NotificationCenter::instance().addObserver(
        this, "onGesture", [this](const engine::Notification& n) { onGesture(n); });
}

void AnimalGesture::onGesture(const engine::Notification& notification) {
    engine::SceneNode* tapped = notification.get<engine::Ref<engine::SceneNode>>("sceneNode").get();
    // A press that hit no object is handled by the selected animal alone, so one press sends one
    // dog.
    if (!tapped && TapMoveSelection::selected() == this) {
        // Free tiles take no press of their own: the point names one, or the sea lets go.
        MapManager* map = MapManager::i();
        engine::SceneNode* tile = map ? MapLogic::getNearBoxObject(notification.get<engine::Vec3>("vector3"),
                                                                   map->getBoxObjectList())
                                      : nullptr;
        if (!TapMoveSelection::sendTo(tile)) TapMoveSelection::clear();
        return;
    }
    // The observers all receive the same notification, so an animal that was not the one tapped
    // leaves here.
    if (tapped != node()) return;
    // With another dog selected, this tap names where that one goes.
    if (TapMoveSelection::selected() != this && TapMoveSelection::sendTo(node())) return;
    tapStart();
}

void AnimalGesture::tapStart() {
    auto* animal = node()->getComponent<Animal>();
    if (!animal || !animal->animalData) return;
    isMoving = true;
    draggedRef() = this;
    animal->kill();
    if (EffectManager* fx = EffectManager::i()) fx->seTouch();

    // Without quick merge the pick-up ends here and update carries on the drag. With it, a twin
    // can settle the matter inside this call, before the pointer has moved.
    if (!ToolLogic::canQuickMerge()) return;
    MapManager* map = MapManager::i();
    if (!map) return;
    for (const auto& ref : map->getAnimalObjectFromLevel(animal->animalData->level)) {
        // The lookup goes by level alone, so this animal can be in the list and must not be paired
        // with itself.
        if (!ref || ref.get() == node()) continue;
        auto* twin = ref->getComponent<Animal>();
        auto targetTile = twin ? twin->getBoxData() : nullptr;
        if (!twin || !targetTile) return;
        if (animal->canLevelup()) {
            // The component is still used after levelup has destroyed its scene object, so
            // destroying a node has to leave its components usable until this call returns. The
            // move then frees the old tile.
            animal->levelup(twin->animalData);
            animal->move(targetTile);
        } else {
            animal->changeMove(targetTile);
            if (auto* r = node()->getComponent<AnimalRenderer>()) r->render();
        }
        return;  // only the first twin
    }
}

void AnimalGesture::update() {
    if (node()->isDestroyed()) return;  // merged away by a quick merge this frame
    if (isMoving) {
        // The hold is measured in engine time, while the play timer below uses the game clock's
        // step.
        _dragTime += engine::Time::deltaTime();
        _updateMoving();
        return;
    }
    _dragTime = 0;
    _updateStopping();
}

void AnimalGesture::_updateStopping() {
    GameTimeManager* clock = GameTimeManager::i();
    if (!clock) return;
    _time += clock->deltaTime;
    if (_time < GameDefine::ATTACK_TIME) return;
    // Starting again from zero drops the overshoot: a frame that ends 0.02 s past ATTACK_TIME
    // begins the next cycle at 0, and one very long step gives one play, not several.
    _time = 0;
    if (auto* animal = node()->getComponent<Animal>()) animal->attack();
}

void AnimalGesture::_updateMoving() {
    // The release is found by polling. The node is not moved in that frame, so the drop is judged
    // from where the last held frame left it.
    if (!TapWrapper::getMouseButton()) return drop();

    if (engine::Camera* camera = engine::Camera::main()) {
        engine::Vec2 p = TapWrapper::getMousePosition();
        engine::Vec3 w = camera->screenToWorldPoint({p.x, p.y, 0});
        // The dog rides 0.1 above the pointer, and the drop measures from the dog: with the
        // pointer at y 2.0, the nearest tile is searched from 2.1.
        node()->setPosition({w.x, w.y + 0.1f, 0});
    }
    // Repeated each held frame because render(), which a quick-merge swap calls in the middle of a
    // hold, puts the dog back on its resting layer.
    if (auto* r = node()->getComponent<AnimalRenderer>()) r->hold(true);

    MapManager* map = MapManager::i();
    // The jump to 3 below makes this test fail from the next frame on, so a stuck board shows the
    // hint at once and the second branch keeps it up. On a board with moves left, the hint waits
    // until the hold passes one second.
    if (_dragTime < 1 && map && !map->isMovable()) {
        // Stuck board: hint at selling straight away.
        _dragTime = 3;
        showSweat(true);
    } else if (_dragTime > 1) {
        showSweat(true);
    }
}

void AnimalGesture::showSweat(bool on) {
    // The tutorial blocks showing the hint but not hiding it, so a drop can clear the strip at any
    // time.
    if (on && TutorialLogic::isTutor()) return;
    if (auto* r = node()->getComponent<AnimalRenderer>()) r->fxSweat(on ? _dragTime : -1);
    if (auto* hud = MainOptionMenuCanvas::i()) {
        // The strip says what this dog would fetch, the very amount a sale pays.
        auto* animal = node()->getComponent<Animal>();
        if (on && animal && animal->animalData)
            hud->setSellPrice(GoldLogic::makeSellGold(*animal->animalData));
        hud->toggleSell(on);
    }
}

void AnimalGesture::drop() {
    // Cleared before the early returns below, so a drop that cannot finish still ends the hold.
    isMoving = false;
    showSweat(false);
    auto* animal = node()->getComponent<Animal>();
    MapManager* map = MapManager::i();
    if (!animal || !animal->animalData || !map) return;
    auto* renderer = node()->getComponent<AnimalRenderer>();
    auto render = [renderer] {
        if (renderer) renderer->render();
    };

    engine::SceneNode* tileObject = MapLogic::getNearBoxObject(node()->position(), map->getBoxObjectList());
    auto tile = MapManager::getBoxData(tileObject);
    const bool wasSelected = TapMoveSelection::selected() == this;
    // This settles the selection only. A drop on the own tile still goes on to dropOn, which sends
    // the dog back into place.
    if (ComfortLogic::isTapToMove() && tile && tile->boxMasterId == animal->animalData->boxMasterId) {
        // A tap (or a drag back home) selects the dog; a second one lets it go.
        if (wasSelected)
            TapMoveSelection::clear();
        else
            TapMoveSelection::select(*this);
    } else if (wasSelected) {
        TapMoveSelection::clear();
    }
    if (!tile) {
        // Where it was let go, before it heads home: a sale is written there.
        const bool selling = isSellArea();
        std::optional<engine::Vec2> at;
        if (engine::Camera* camera = engine::Camera::main()) {
            const engine::Vec3 s = camera->worldToScreenPoint(node()->position());
            at = engine::Vec2{s.x, s.y};
        }
        animal->resetMove();
        render();
        if (selling) animal->sell(at);
        return;
    }
    dropOn(tile);
}

void AnimalGesture::dropOn(const std::shared_ptr<BoxData>& tile) {
    auto* animal = node()->getComponent<Animal>();
    if (!animal || !animal->animalData || !tile) return;
    auto* renderer = node()->getComponent<AnimalRenderer>();
    auto render = [renderer] {
        if (renderer) renderer->render();
    };
    switch (tile->boxType) {
        case BoxType::CLOSED:
            animal->resetMove();
            break;
        case BoxType::BUILDING:
            // The result can be ignored: on false the animal has already gone back by itself.
            animal->setBuilding(tile);
            break;
        case BoxType::BLANK:
            animal->move(tile);
            break;
        case BoxType::BASKET:
            animal->changeMove(tile);
            break;
        case BoxType::ANIMAL: {
            // Must come before the lookup below, which would otherwise find this very animal as an
            // equal-level partner and merge it with itself.
            if (tile->boxMasterId == animal->animalData->boxMasterId) {
                // Let go where it stands: a tap on the dog, not a move.
                engine::NotificationCenter::instance().post(this, "onTap");
                animal->resetMove();
                break;
            }
            auto other = animalOn(tile->boxMasterId);
            // Two dogs of level 4 merge when a level 5 exists. A level 4 dropped on a level 6
            // fails the test and swaps places instead.
            if (other && other->level == animal->animalData->level && animal->canLevelup()) {
                animal->levelup(other);
                animal->move(tile);
                return;  // merged away: nothing left to draw
            }
            animal->changeMove(tile);
            // Two dogs of the top level have nowhere to go: the restart is the next step.
            if (other && other->level == animal->animalData->level) UIModule::RestartOffer::ask(true);
            break;
        }
    }
    // The paths that keep the animal meet here, and the redraw takes it off the held layer.
    render();
}

bool AnimalGesture::isSellArea() const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    // The strip's edge is converted to world units to match the node: if the view spans y from -5
    // to 5, the edge lies at -4, and a dog let go at -4.3 is sold.
    return node()->position().y < camera->viewportToWorldPoint({0, SELL_AREA, 0}).y;
}

}  // namespace Tumblepaw::BoxItemModule
