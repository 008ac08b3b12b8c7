/*
 * Hands the point to UiLayout and returns its list unchanged.
 */
#include "platform/ui/UiHitTest.hpp"

#include "platform/ui/UiLayout.hpp"

namespace engine {

std::vector<UiHit> UiHitTest::raycastAll(Vec2 screenPoint) {
    return UiLayout::raycastAll(screenPoint);
}

}  // namespace engine
