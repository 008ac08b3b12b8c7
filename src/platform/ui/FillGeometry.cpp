/*
 * Builds the triangles that show only part of a box, with matching texture coordinates. Straight
 * fills cut one quad and also record it in box and uv, so a caller can draw it as a plain rect; a
 * radial fill leaves those two unset and yields only a fan of triangles around the centre. The
 * amount is clamped to 0..1 first, and an empty result has no triangles and no box.
 */
#include "platform/ui/FillGeometry.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;

void quad(FillGeometry& g, const Rect& b, const Rect& uv) {
    g.box = b;
    g.uv = uv;
    // Box y runs up while texture v runs down, so the bottom corners take the larger v.
    TexVertex p00{{b.x, b.y}, {uv.x, uv.y + uv.h}}, p10{{b.xMax(), b.y}, {uv.x + uv.w, uv.y + uv.h}};
    TexVertex p11{{b.xMax(), b.yMax()}, {uv.x + uv.w, uv.y}}, p01{{b.x, b.yMax()}, {uv.x, uv.y}};
    g.triangles = {p00, p10, p11, p00, p11, p01};
}

// The point where a ray from the centre of the unit square [-1, 1]^2 at `angle` meets its edge.
Vec2 onSquare(float angle) {
    // Dividing by the larger component pushes the point out to the edge: 30 degrees gives (0.866,
    // 0.5), which becomes (1, 0.577). The divisor can't reach zero, since one of the two is at
    // least about 0.707.
    float c = std::cos(angle), s = std::sin(angle);
    float m = std::max(std::fabs(c), std::fabs(s));
    return {c / m, s / m};
}
}  // namespace

FillGeometry FillGeometry::build(const Rect& box, FillMethod method, int origin, float amount,
                                 bool clockwise) {
    FillGeometry g;
    float t = std::clamp(amount, 0.0f, 1.0f);
    if (t <= 0 || box.w == 0 || box.h == 0) return g;
    switch (method) {
        case FillMethod::Horizontal: {
            float w = box.w * t;
            // The kept part hugs the right edge: with width 200 and t 0.25 it is 50 wide, starts
            // 150 in, and samples u from 0.75 to 1.
            if (origin == 1)
                quad(g, {box.xMax() - w, box.y, w, box.h}, {1 - t, 0, t, 1});
            else
                quad(g, {box.x, box.y, w, box.h}, {0, 0, t, 1});
            return g;
        }
        case FillMethod::Vertical: {
            float h = box.h * t;
            if (origin == 1)
                quad(g, {box.x, box.yMax() - h, box.w, h}, {0, 0, 1, t});
            else
                quad(g, {box.x, box.y, box.w, h}, {0, 1 - t, 1, t});
            return g;
        }
        case FillMethod::Radial360:
            break;
    }
    // Triangle fan from the centre, split at every corner so each piece stays on one edge.
    static const float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
    float a0 = kStart[std::clamp(origin, 0, 3)];
    float dir = clockwise ? -1.0f : 1.0f;
    float sweep = t * 2 * kPi;
    std::vector<float> angles{a0};
    // Corners lie at odd multiples of 45 degrees; collect those strictly inside the sweep.
    for (int k = -8; k <= 16; ++k) {
        float corner = kPi / 4 + k * kPi / 2;
        float rel = (corner - a0) * dir;
        // The small margin drops a corner that coincides with either end, which would add a
        // triangle of no area.
        if (rel > 1e-5f && rel < sweep - 1e-5f) angles.push_back(corner);
    }
    // Sorted by distance along the sweep, so clockwise fills get descending angles; the start
    // stays first.
    std::sort(angles.begin() + 1, angles.end(),
              [&](float x, float y) { return (x - a0) * dir < (y - a0) * dir; });
    angles.push_back(a0 + dir * sweep);
    auto map = [&](Vec2 q) {
        float u = (q.x + 1) * 0.5f, v = (q.y + 1) * 0.5f;
        return TexVertex{{box.x + u * box.w, box.y + v * box.h}, {u, 1 - v}};
    };
    TexVertex c = map({0, 0});
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        g.triangles.push_back(c);
        g.triangles.push_back(map(onSquare(angles[i])));
        g.triangles.push_back(map(onSquare(angles[i + 1])));
    }
    return g;
}

float FillGeometry::area() const {
    float a = 0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        Vec2 p = triangles[i].pos, q = triangles[i + 1].pos, r = triangles[i + 2].pos;
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

}  // namespace engine
