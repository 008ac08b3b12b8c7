#pragma once
#include <cmath>

#include "platform/math/Vec.hpp"

namespace engine {

// x' = a x + c y + tx, y' = b x + d y + ty. Maps UI and world spaces onto the screen.
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2D translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2D scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2D rotate(float degrees) {
        float r = degrees * 3.14159265358979f / 180.0f, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // TRS, the usual node transform.
    static Affine2D trs(Vec2 t, float degrees, Vec2 s) {
        Affine2D m = degrees == 0 ? Affine2D{} : rotate(degrees);
        m.a *= s.x, m.b *= s.x, m.c *= s.y, m.d *= s.y;
        m.tx = t.x, m.ty = t.y;
        return m;
    }

    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    float determinant() const { return a * d - b * c; }
    bool invertible() const { return std::fabs(determinant()) > 1e-12f; }
    Affine2D inverse() const {
        float det = determinant();
        if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Length of the mapped unit axes and the angle of the x axis, for drawing a mapped box.
    float scaleX() const { return std::sqrt(a * a + b * b); }
    float scaleY() const { return std::sqrt(c * c + d * d); }
    float angleDegrees() const { return std::atan2(b, a) * 180.0f / 3.14159265358979f; }
};

}  // namespace engine
