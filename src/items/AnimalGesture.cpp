#include "items/AnimalGesture.hpp"

#include "core/GameDefine.hpp"
#include "core/GameTimeManager.hpp"
#include "items/Animal.hpp"
#include "platform/layout/ComponentRegistry.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/time/Time.hpp"

namespace Tumblepaw::BoxItemModule {

namespace {
const bool registered = engine::ComponentRegistry::instance().add<AnimalGesture>("AnimalGesture").done();
}

void AnimalGesture::update() {
    if (isMoving) {
        _dragTime += engine::Time::deltaTime();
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
    _time = 0;
    if (auto* animal = node()->getComponent<Animal>()) animal->attack();
}

}  // namespace Tumblepaw::BoxItemModule
