#include "items/Basket.hpp"

#include "board/MapLogic.hpp"
#include "board/MapManager.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/tween/Tween.hpp"
#include "services/GameUtil.hpp"

namespace Tumblepaw::BoxItemModule {

namespace {
const bool registered =
    engine::ComponentRegistry::instance().add<Basket>("Basket").op("open", &Basket::open).done();
}

void Basket::init(std::shared_ptr<BasketData> data) {
    basketData = std::move(data);
    auto tile = getBoxData();
    engine::Vec3 p = tile ? MapLogic::getWorldPosition(*tile) : node()->position();
    node()->setPosition({p.x, p.y + 0.2f, 0});
    engine::Tween::moveY(node(), p.y, 0.3f);
}

void Basket::destroy() {
    if (MapManager* map = MapManager::i()) map->removeBoxItem(node());
    node()->destroy();
}

std::shared_ptr<BoxData> Basket::getBoxData() const {
    return basketData ? MapLogic::getBoxData(basketData->boxMasterId) : nullptr;
}

void Basket::start() {
    engine::NotificationCenter::instance().addObserver(
        this, "onGesture", [this](const engine::Notification& n) { onGesture(n); });
}

void Basket::onGesture(const engine::Notification& notification) {
    if (notification.get<engine::Ref<engine::SceneNode>>("sceneNode").get() != node()) return;
    GameUtil* util = GameUtil::Instance();
    if (!util) return;
    engine::Ref<Basket> self(this);
    util->wait(0.1f, [self] {
        if (Basket* b = self.get()) b->open();
    });
}

void Basket::open() {
    // Opening takes a while for some kinds (a dialog, the roulette); a second tap meanwhile
    // must not open the basket again.
    if (hasOpened) return;
    hasOpened = true;
}

}  // namespace Tumblepaw::BoxItemModule
