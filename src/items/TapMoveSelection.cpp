/*
 * Holds one chosen dog for the whole program and passes it on to the next tile tapped. select()
 * stores a reference and hangs the marks on the dog's node, clear() takes both away, and the two
 * sendTo() overloads end in the dog's own dropOn(). Reads go through selected(), so a destroyed
 * dog counts as no selection.
 */
#include "items/TapMoveSelection.hpp"

#include "board/MapLogic.hpp"
#include "board/MapManager.hpp"
#include "items/AnimalGesture.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/scene/Object.hpp"
#include "platform/scene/SceneNode.hpp"
#include "rules/ComfortLogic.hpp"

namespace Tumblepaw::BoxItemModule {

namespace {
constexpr const char* kMark = "SELECTED";

// Dies with the dog: a merged or sold dog leaves nothing selected.
engine::Ref<AnimalGesture>& current() {
    static engine::Ref<AnimalGesture> ref;
    return ref;
}

// Both sprites hang under one child named kMark, so clear() finds that child by name and removes
// them together.
void addMark(engine::SceneNode& dog) {
    engine::SceneNode* mark = dog.createChild(kMark);
    engine::SceneNode* ring = mark->createChild("Ring");
    ring->localPosition = {0, -0.12f, 0};
    auto* r = ring->addComponent<engine::SpriteRenderer>();
    r->sprite = "Sprites/select_ring";
    r->sortingLayerName = "BoxObject";
    r->sortingOrder = -1;
    engine::SceneNode* arrow = mark->createChild("Arrow");
    arrow->localPosition = {0, 0.62f, 0};
    auto* a = arrow->addComponent<engine::SpriteRenderer>();
    a->sprite = "Sprites/select_arrow";
    a->sortingLayerName = "UnitObject";
}
}  // namespace

AnimalGesture* TapMoveSelection::selected() {
    AnimalGesture* g = current().get();
    return g && !g->node()->isDestroyed() ? g : nullptr;
}

void TapMoveSelection::select(AnimalGesture& animal) {
    // Must run while current() still points at the former dog, or that dog would keep its marks.
    clear();
    current() = engine::Ref<AnimalGesture>(&animal);
    addMark(*animal.node());
}

void TapMoveSelection::clear() {
    if (AnimalGesture* g = selected())
        if (engine::SceneNode* mark = g->node()->find(kMark)) mark->destroy();
    current() = {};
}

bool TapMoveSelection::sendTo(const std::shared_ptr<BoxData>& tile) {
    // Whoever selected the dog (the tap-to-move setting, the keyboard or a gamepad) sends it.
    AnimalGesture* g = selected();
    if (!g || !tile) return false;
    // The selection ends before the drop, so nothing dropOn() does to the dog can leave a stale
    // one. The plain pointer g outlasts the reset.
    clear();
    g->dropOn(tile);
    return true;
}

bool TapMoveSelection::sendTo(engine::SceneNode* tileOrItem) {
    if (!ComfortLogic::isTapToMove() || !selected() || !tileOrItem) return false;
    // A tile is tried first, then an item, whose boxMasterId leads to its tile. If neither gives a
    // tile, the dog stays selected.
    if (auto tile = MapManager::getBoxData(tileOrItem)) return sendTo(tile);
    if (auto item = MapManager::getItemData(tileOrItem))
        return sendTo(MapLogic::getBoxData(item->boxMasterId));
    return false;
}

}  // namespace Tumblepaw::BoxItemModule
