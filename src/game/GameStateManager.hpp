#pragma once
#include <memory>

#include "core/ManagerBase.hpp"
#include "game/IGameState.hpp"

namespace Tumblepaw {

// Holds the game's current state; it enters the normal state when it becomes active.
class GameStateManager : public ManagerBase<GameStateManager> {
public:
    std::unique_ptr<IGameState> state;

    void onEnable() override;
    void changeState(std::unique_ptr<IGameState> newState);
};

}  // namespace Tumblepaw
