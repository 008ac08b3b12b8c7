#pragma once
#include "platform/math/Vec.hpp"

namespace engine {

class SceneNode;

// One pointer as the UI event pass sees it (screen pixels, origin bottom-left).
struct PointerEventData {
    int pointerId = -1;  // -1 the mouse, else a finger id
    Vec2 position;
    Vec2 delta;  // since the previous frame
    Vec2 pressPosition;
    SceneNode* hit = nullptr;  // top-most node under the pointer
};

// Pointer callbacks of UI components. The event pass sends press, release and click to every
// handler on the first node, walking up from the hit graphic, that takes presses; drags to the
// first that takes drags; enter and exit to every node the pointer enters or leaves.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool takesPress() const { return false; }
    virtual bool takesDrag() const { return false; }
    virtual bool takesScroll() const { return false; }
    virtual void pointerEnter(const PointerEventData&) {}
    virtual void pointerExit(const PointerEventData&) {}
    virtual void pointerDown(const PointerEventData&) {}
    virtual void pointerUp(const PointerEventData&) {}
    virtual void pointerClick(const PointerEventData&) {}
    virtual void beginDrag(const PointerEventData&) {}
    virtual void drag(const PointerEventData&) {}
    virtual void endDrag(const PointerEventData&) {}
    virtual void scroll(Vec2 /*wheel*/) {}
};

}  // namespace engine
