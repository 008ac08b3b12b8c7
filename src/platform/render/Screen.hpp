#pragma once
#include <optional>

#include "platform/math/Vec.hpp"
#include "platform/render/Rect.hpp"

namespace engine {

// The output surface in pixels. Screen space has its origin at the bottom-left corner with y
// up; screenshots and scripts use top-left pixels, so helpers convert between the two.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    // Pixels per window point (above 1 on high-DPI displays); mouse events arrive in points.
    static float pointScale() { return pointScale_; }
    static void setSize(int w, int h, float pointScale = 1.0f);

    // The part not covered by notches or system bars: the whole window on a desktop, unless a
    // test or the command line sets one.
    static Rect safeArea();
    static void setSafeArea(std::optional<Rect> area) { safeArea_ = area; }

    // Wider than about 4:3: the island takes the height and the HUD moves to the sides.
    static constexpr float LANDSCAPE_ASPECT = 1.4f;
    static bool landscape() { return height_ > 0 && width_ > LANDSCAPE_ASPECT * height_; }

    static Vec2 fromTopLeft(Vec2 topLeftPixel) { return {topLeftPixel.x, height_ - topLeftPixel.y}; }
    static Vec2 toTopLeft(Vec2 screen) { return {screen.x, height_ - screen.y}; }

private:
    static inline int width_ = 540;
    static inline int height_ = 960;
    static inline float pointScale_ = 1.0f;
    static inline std::optional<Rect> safeArea_;
};

}  // namespace engine
