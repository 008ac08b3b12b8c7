#pragma once
#include <vector>

#include "platform/scene/Object.hpp"

namespace engine {
class Canvas;
class SceneNode;
}  // namespace engine

namespace Tumblepaw::MiniGame {

// What a mini-game's screen needs from the screens around it: its own controls keep their
// presses, and the screens below stay out of sight while it runs.
class MiniGameScreen {
public:
    // Whether this frame's new press landed on a pressable control (a close button), which
    // then must not also throw a dart or stop a balloon.
    static bool pressOnControl();

    // Switches off every shown screen canvas drawn below `own` and outside `game`, adding them
    // to `covered`; a canvas that opened since the last call is covered too.
    static void coverBelow(const engine::Canvas& own, const engine::SceneNode& game,
                           std::vector<engine::Ref<engine::Canvas>>& covered);
    // Brings back what coverBelow switched off.
    static void uncover(std::vector<engine::Ref<engine::Canvas>>& covered);
};

}  // namespace Tumblepaw::MiniGame
