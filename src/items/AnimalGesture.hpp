#pragma once
#include "platform/scene/Component.hpp"

namespace Tumblepaw::BoxItemModule {

// The animal's input and its play timer. The timer runs on game time and stands still while
// the animal is held.
class AnimalGesture : public engine::Component {
public:
    bool isMoving = false;
    float _time = 0;
    float _dragTime = 0;

    // After the game clock, so each frame plays with that frame's game-time step.
    int executionOrder() const override { return 0; }
    void update() override;
    void resetTimer() { _time = 0; }

    void _updateStopping();
};

}  // namespace Tumblepaw::BoxItemModule
