#pragma once
#include "core/ManagerBase.hpp"

namespace Tumblepaw {

// The game clock: the frame's real duration, except exactly one second on the first frame and
// on the frame after every reset, which is how the speed-up button jumps the world ahead.
class GameTimeManager : public ManagerBase<GameTimeManager> {
public:
    float deltaTime = 0;
    int count = 0;

    // Before the drop timer and the animals read the step.
    int executionOrder() const override { return -500; }
    void update() override;
    void doubleTime() { count = 0; }
};

}  // namespace Tumblepaw
