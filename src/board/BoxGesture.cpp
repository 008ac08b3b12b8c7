/*
 * Turns tap notifications into the opening of a closed tile. Each instance hears every "onGesture"
 * and drops those meant for other nodes. TapMoveSelection gets the tap first, and only what it
 * declines reaches MapManager.
 */
#include "board/BoxGesture.hpp"

#include "board/Box.hpp"
#include "board/MapManager.hpp"
#include "items/TapMoveSelection.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/scene/SceneNode.hpp"

namespace Tumblepaw::BoxModule {

namespace {
const bool registered = engine::ComponentRegistry::instance().add<BoxGesture>("BoxGesture").done();
}

void BoxGesture::awake() {
    engine::NotificationCenter::instance().addObserver(
        this, "onGesture", [this](const engine::Notification& n) { onGesture(n); });
}

void BoxGesture::onGesture(const engine::Notification& notification) {
    if (notification.get<engine::Ref<engine::SceneNode>>("sceneNode").get() != node()) return;
    if (BoxItemModule::TapMoveSelection::sendTo(node())) return;
    auto* box = node()->getComponent<Box>();
    if (!box || !box->boxData || box->boxData->boxType != BoxType::CLOSED) return;
    // openBox() does the point check itself, so without a point this tap changes nothing.
    if (MapManager* map = MapManager::i()) map->openBox(box->boxData);
}

}  // namespace Tumblepaw::BoxModule
