/*
 * Counts "onLevelup" notifications in a row: each adds 1 and restarts the clock, and update zeroes
 * the count once more than COMBO_TIME has passed since the last one.
 */
#include "items/ComboManager.hpp"

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/time/Time.hpp"

namespace Tumblepaw::BoxItemModule {

namespace {
const bool registered = engine::ComponentRegistry::instance().add<ComboManager>("ComboManager").done();
}

void ComboManager::awake() {
    engine::NotificationCenter::instance().addObserver(
        this, "onLevelup", [this](const engine::Notification& n) { onLevelup(n); });
}

void ComboManager::update() {
    time += engine::Time::deltaTime();
    if (time > COMBO_TIME) combo = 0;
}

void ComboManager::onLevelup(const engine::Notification&) {
    time = 0;
    combo += 1;
}

}  // namespace Tumblepaw::BoxItemModule
