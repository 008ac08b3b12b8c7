#pragma once
#include <optional>
#include <vector>

#include "platform/render/DrawContext.hpp"
#include "platform/render/Rect.hpp"

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial360 };

// The visible part of a filled image. Origins: horizontal 0 left, 1 right; vertical 0 bottom,
// 1 top; radial 0 bottom, 1 right, 2 top, 3 left. A radial fill sweeps clockwise from its
// origin unless told otherwise; its amount is a share of the full turn.
struct FillGeometry {
    std::vector<TexVertex> triangles;  // three vertices each, in the box's space
    // For the straight fills: the kept part of the box and of the texture (uv, v down).
    std::optional<Rect> box;
    std::optional<Rect> uv;

    static FillGeometry build(const Rect& box, FillMethod method, int origin, float amount,
                              bool clockwise = true);
    float area() const;
};

}  // namespace engine
