#pragma once
#include "platform/math/Vec.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/RectTransform.hpp"

namespace engine {

// Lets a rect grow with the player's text size, so larger words get room instead of shrinking
// back: at text size s a share g of the rect's designed size grows, to size × (1 + (s − 1) g),
// and a share m of its designed offset from its anchor, so a label placed off the middle of a
// growing row keeps its place in it. Applied while rects resolve, before a vertical layout
// stacks the node's children. A size set by code since the last resolve becomes the designed
// one; a move (a tween) is kept as a move.
class GrowWithText : public Component {
public:
    Vec2 size{0, 1};
    Vec2 move{0, 0};

    // Grows the node's rect inside a parent rect of `parentSize` (read for stretched axes only).
    void apply(Vec2 parentSize);

private:
    bool captured_ = false;
    Vec2 baseSize_, baseOffset_;
    Vec2 writtenSize_, writtenOffset_;
};

}  // namespace engine
