#pragma once
#include "platform/math/Vec.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Object.hpp"
#include "platform/scene/SceneNode.hpp"
#include "platform/ui/PointerHandler.hpp"

namespace engine {

// Drags its content inside the viewport, keeps gliding after a flick and follows the mouse
// wheel. The viewport (its own node unless set) clips what lies below it. Movement is clamped:
// the content never leaves a gap at the top or the bottom.
class ScrollRect : public Component, public PointerHandler {
public:
    Ref<SceneNode> content;
    Ref<SceneNode> viewport;
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the velocity left after one second
    float scrollSensitivity = 40;     // reference units per wheel notch
    Vec2 velocity;                    // screen pixels per second

    SceneNode* viewportNode() const { return viewport ? viewport.get() : node(); }
    // 1 at the top, 0 at the bottom (1 when everything fits).
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float v);

    bool takesDrag() const override { return true; }
    bool takesScroll() const override { return true; }
    void beginDrag(const PointerEventData& e) override;
    void drag(const PointerEventData& e) override;
    void endDrag(const PointerEventData& e) override;
    void scroll(Vec2 wheel) override;
    void lateUpdate() override;

private:
    // Moves the content by a screen-pixel offset, clamped; returns the part that was applied.
    Vec2 moveBy(Vec2 screenDelta);
    bool dragging_ = false;
};

}  // namespace engine
