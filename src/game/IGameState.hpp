#pragma once

namespace Tumblepaw {

class GameStateManager;

// A state of the game: entered once, then asked each step for the state that follows (none: stay).
class IGameState {
public:
    virtual ~IGameState() = default;
    virtual void enter(GameStateManager& manager) = 0;
    virtual IGameState* update(GameStateManager& manager) = 0;
};

// The one state there is.
class NormalState : public IGameState {
public:
    void enter(GameStateManager&) override {}
    IGameState* update(GameStateManager&) override { return nullptr; }
};

}  // namespace Tumblepaw
