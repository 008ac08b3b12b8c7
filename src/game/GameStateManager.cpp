/*
 * Replaces the held game state and enters the new one at once, so `state` already points at it
 * while its `enter` runs.
 */
#include "game/GameStateManager.hpp"

#include "platform/layout/ComponentRegistry.hpp"

namespace Tumblepaw {

void GameStateManager::onEnable() {
    changeState(std::make_unique<NormalState>());
}

void GameStateManager::changeState(std::unique_ptr<IGameState> newState) {
    state = std::move(newState);
    if (state) state->enter(*this);
}

namespace {
const bool registered =
    engine::ComponentRegistry::instance().add<GameStateManager>("GameStateManager").done();
}

}  // namespace Tumblepaw
