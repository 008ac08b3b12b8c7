#pragma once
#include <functional>

namespace engine {
class SceneNode;
}

namespace Tumblepaw {

// How screens open and close with reduced motion: every graphic of the screen fades together
// instead of the screen sliding or springing.
class ScreenFade {
public:
    static constexpr float DURATION = 0.2f;

    static void fadeIn(engine::SceneNode* screen);
    // A screen just made active: with reduced motion it fades in, otherwise it shows at once.
    static void open(engine::SceneNode* screen);
    // A card popping in with a spring from 0.6 of its size; with reduced motion it fades in at
    // full size.
    static void popIn(engine::SceneNode* card);
    // Calls `done` (which usually deactivates the screen) once it has faded out.
    static void fadeOut(engine::SceneNode* screen, std::function<void()> done);
};

}  // namespace Tumblepaw
