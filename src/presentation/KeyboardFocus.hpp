#pragma once
#include <string>
#include <vector>

#include "platform/math/Vec.hpp"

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
//
// A gamepad moves the same ring and cursor: the d-pad or left stick goes to the nearest control
// that way (off the island's edge onto the HUD, off the HUD back onto the island), A presses,
// B goes back as Esc does, the shoulders zoom and the right stick pans. Y opens the shop, X
// hurries the next basket, Start opens the tools and Back the dog list. While the pad is the
// last input, the focused control shows the glyph of A in the pad's own lettering.
class KeyboardFocus : public engine::Component {
public:
    static constexpr const char* RING = "FocusRing";
    static constexpr const char* GLYPH = "PadGlyph";
    static constexpr float GLYPH_SIZE = 44;
    static constexpr float STICK_PUSH = 0.5f;
    static constexpr float STICK_FIRST_REPEAT = 0.4f;
    static constexpr float STICK_REPEAT = 0.15f;
    static constexpr float PAD_ZOOM_STEP = 1.15f;
    static constexpr float PAD_PAN_SPEED = 1.2f;  // view heights a second at full tilt

    void update() override;

    engine::SceneNode* focused() const { return focus_.get(); }
    // The tile under the board cursor (its box master id), or 0 while the cursor is hidden.
    int boardTile() const { return tile_; }
    // What Tab goes through now, in order: the shown, pressable controls of the topmost screen.
    static std::vector<engine::SceneNode*> controls(bool* boardShown = nullptr);
    // Space is this component's while a control or a board tile has the keyboard's focus: it
    // presses that, and nothing else may act on the key.
    static bool takesSpace();

    // The sprite of a face button's glyph ('A', 'B', 'X', 'Y') for the pad in hand.
    static std::string glyphSprite(char button);

private:
    // What the player asked for this frame, from the keyboard or from a pad.
    struct Intent {
        bool pad = false;
        bool tab = false, backwards = false;
        int dx = 0, dy = 0;
        bool press = false, back = false;
        std::string shortcut;  // a HUD button pressed by name
        int zoom = 0;          // 1 in, -1 out
        engine::Vec2 pan;
        bool any() const {
            return tab || dx || dy || press || back || !shortcut.empty() || zoom || pan.x != 0 || pan.y != 0;
        }
    };
    static Intent readKeyboard();
    Intent readPad();
    void padCamera(const Intent& in);
    void shortcut(const std::string& name, const std::vector<engine::SceneNode*>& list, bool boardShown);
    void back(bool boardShown);
    void padMove(const std::vector<engine::SceneNode*>& list, int dx, int dy, bool boardShown);
    engine::SceneNode* nearestControl(const std::vector<engine::SceneNode*>& list, engine::Vec2 from, int dx,
                                      int dy) const;
    engine::Vec2 cursorPoint() const;
    void focusOn(engine::SceneNode* next);
    void hideCursor();
    void showGlyph(engine::SceneNode& ring);
    void step(int by);
    void press();
    void nudgeSlider(float by);
    void showRing();
    // False when there is no open tile that way (or none at all).
    bool moveBoard(int dx, int dy);
    void pressBoard();
    void showCursor();
    void dropFocus();

    engine::Ref<engine::SceneNode> focus_;
    engine::Ref<engine::SceneNode> ring_;
    engine::Ref<engine::SceneNode> cursor_;
    int tile_ = 0;
    bool padBoard_ = false;  // the last input was a pad's: its board cursor is on
    int stickX_ = 0, stickY_ = 0;
    float stickWait_ = 0;
};

}  // namespace Tumblepaw
