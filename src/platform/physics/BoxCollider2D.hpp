#pragma once
#include "platform/math/Vec.hpp"
#include "platform/scene/Component.hpp"

namespace engine {

// An axis box in its node's local space (rotated and scaled with the node).
class BoxCollider2D : public Component {
public:
    Vec2 offset{0, 0};
    Vec2 size{1, 1};
    bool isTrigger = true;

    // Whether a world point lies inside the box.
    bool containsWorldPoint(Vec2 world) const;
    // The box centre in world space.
    Vec2 worldCenter() const;
    void inspect(nlohmann::json& out) const override;
};

// The 2D physics point query.
class Physics2D {
public:
    // The collider of an active node that contains the point; where several overlap (neighbouring
    // board items do), the one whose centre is nearest, then the first in hierarchy order.
    static BoxCollider2D* overlapPoint(Vec2 world);
};

}  // namespace engine
