#pragma once
#include <vector>

#include "platform/math/Vec.hpp"
#include "platform/ui/UiHit.hpp"

namespace engine {

// The UI hit test on the current scene: every graphic with raycastTarget under a screen point
// (pixels, origin bottom-left), top-most first.
class UiHitTest {
public:
    static std::vector<UiHit> raycastAll(Vec2 screenPoint);
};

}  // namespace engine
