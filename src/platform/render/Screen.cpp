/*
 * Keeps the stored sizes and scale above zero, and gives the full pixel area when no safe area is
 * set.
 */
#include "platform/render/Screen.hpp"

namespace engine {

void Screen::setSize(int w, int h, float pointScale) {
    width_ = w > 0 ? w : 1;
    height_ = h > 0 ? h : 1;
    pointScale_ = pointScale > 0 ? pointScale : 1.0f;
}

Rect Screen::safeArea() {
    if (safeArea_) return *safeArea_;
    return {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
}

}  // namespace engine
