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
    // Calls `done` (which usually deactivates the screen) once it has faded out.
    static void fadeOut(engine::SceneNode* screen, std::function<void()> done);
};

}  // namespace Tumblepaw
