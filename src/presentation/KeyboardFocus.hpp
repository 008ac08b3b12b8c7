#pragma once
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"

namespace engine {
class SceneNode;
}

namespace Tumblepaw {

// Playing without a pointer. Tab and the arrow keys move a focus ring through the controls of
// the topmost screen (every screen canvas down to the first one that covers the window); Enter
// or Space presses the focused control, and Left and Right move a focused slider. With tap to
// move on and no screen open, the arrow keys move a cursor over the board's tiles instead, and
// Enter or Space taps the tile under it: the first picks a dog, the second sends it there.
class KeyboardFocus : public engine::Component {
public:
    static constexpr const char* RING = "FocusRing";

    void update() override;

    engine::SceneNode* focused() const { return focus_.get(); }
    // The tile under the board cursor (its box master id), or 0 while the cursor is hidden.
    int boardTile() const { return tile_; }
    // What Tab goes through now, in order: the shown, pressable controls of the topmost screen.
    static std::vector<engine::SceneNode*> controls(bool* boardShown = nullptr);

private:
    void step(int by);
    void press();
    void nudgeSlider(float by);
    void showRing();
    void moveBoard(int dx, int dy);
    void pressBoard();
    void showCursor();
    void dropFocus();

    engine::Ref<engine::SceneNode> focus_;
    engine::Ref<engine::SceneNode> ring_;
    engine::Ref<engine::SceneNode> cursor_;
    int tile_ = 0;
};

}  // namespace Tumblepaw
