/*
 * Counts updates since the last reset: the first yields a step of 1.0, later ones the frame's real
 * duration.
 */
#include "game/GameTimeManager.hpp"

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/time/Time.hpp"

namespace Tumblepaw {

void GameTimeManager::update() {
    ++count;
    deltaTime = count >= 2 ? engine::Time::deltaTime() : 1.0f;
}

namespace {
const bool registered = engine::ComponentRegistry::instance().add<GameTimeManager>("GameTimeManager").done();
}

}  // namespace Tumblepaw
