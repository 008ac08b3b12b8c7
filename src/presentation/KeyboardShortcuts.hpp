#pragma once
#include <string>

#include "platform/scene/Component.hpp"

namespace engine {
class SceneNode;
}

namespace Tumblepaw {

// Desktop keys that have no on-screen counterpart of their own. Esc closes the topmost open
// screen by pressing its close control, so it sounds and behaves like a click; with nothing
// open it does nothing (the window's own close button quits).
class KeyboardShortcuts : public engine::Component {
public:
    void update() override;

    // Presses the close control of the topmost shown screen. False when nothing was closed.
    static bool closeTopmost();
    // Sends a click to every press handler on the node, as the event pass does.
    static bool click(engine::SceneNode& button);
};

}  // namespace Tumblepaw
