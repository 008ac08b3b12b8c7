#pragma once
#include "platform/math/Vec.hpp"

namespace engine {

// An axis-aligned rectangle: x, y of the lower-left corner (y up), width, height.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const Rect&) const = default;
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr float xMax() const { return x + w; }
    constexpr float yMax() const { return y + h; }
    // The overlap of two rectangles; empty (w = h = 0) when they do not meet.
    static Rect intersect(const Rect& a, const Rect& b);
};

inline Rect Rect::intersect(const Rect& a, const Rect& b) {
    float x0 = a.x > b.x ? a.x : b.x, y0 = a.y > b.y ? a.y : b.y;
    float x1 = a.xMax() < b.xMax() ? a.xMax() : b.xMax(), y1 = a.yMax() < b.yMax() ? a.yMax() : b.yMax();
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
