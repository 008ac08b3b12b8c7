#pragma once
#include "platform/math/Vec.hpp"
#include "platform/scene/Colored.hpp"
#include "platform/scene/Component.hpp"

namespace engine {

class DrawContext;
struct UiFrame;

// A UI element that draws into its node's rect and can be hit by the pointer.
class Graphic : public Component, public Colored {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    Color getColor() const override { return color; }
    void setColor(const Color& c) override { color = c; }

    // Set by buttons and toggles for their pressed, disabled and off looks; multiplied into the
    // colour when drawn, so tweens of `color` and state looks do not fight.
    void setStateTint(const Color& c) { stateTint_ = c; }
    const Color& stateTint() const { return stateTint_; }
    // A whole screen fading in or out sets this on every graphic of it.
    void setGroupAlpha(float a) { groupAlpha_ = a; }
    float groupAlpha() const { return groupAlpha_; }
    Color drawColor() const {
        return {color.r * stateTint_.r, color.g * stateTint_.g, color.b * stateTint_.b,
                color.a * stateTint_.a * groupAlpha_};
    }

    virtual void draw(DrawContext& ctx, const UiFrame& frame) = 0;

private:
    Color stateTint_ = Color::white();
    float groupAlpha_ = 1;
};

}  // namespace engine
