#pragma once
#include "platform/scene/Component.hpp"

namespace engine {

// Stacks the active children of its node from the top, in child order. Applied while rects
// resolve, so a list is laid out in the frame its children change.
class VerticalLayout : public Component {
public:
    struct Padding {
        float left = 0, right = 0, top = 0, bottom = 0;
    };
    float spacing = 0;
    Padding padding;
    // Children take the width inside the padding; otherwise they keep their own width.
    bool childControlWidth = true;
    // The node's height grows to hold its children (when its vertical anchors meet).
    bool fitHeight = true;

    float contentHeight() const;
    void fit();
    void place();
};

}  // namespace engine
