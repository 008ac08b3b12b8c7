/*
 * Answers which box lies under a world point. The query walks the current scene's colliders, and
 * each tests the point in its own node's space, so the cost grows with the number of colliders.
 */
#include "platform/physics/BoxCollider2D.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

#include "platform/layout/ComponentRegistry.hpp"
#include "platform/scene/Scene.hpp"

namespace engine {

bool BoxCollider2D::containsWorldPoint(Vec2 world) const {
    // The point borrows the node's own z, so a depth difference cannot leak into local x and y.
    // Edges count as inside: size 1 with offset 0 accepts local x from -0.5 to 0.5.
    Vec3 local = node()->inverseTransformPoint(Vec3(world.x, world.y, node()->position().z));
    return std::fabs(local.x - offset.x) <= size.x * 0.5f && std::fabs(local.y - offset.y) <= size.y * 0.5f;
}

Vec2 BoxCollider2D::worldCenter() const { return node()->transformPoint(Vec3(offset.x, offset.y, 0)).xy(); }

void BoxCollider2D::inspect(nlohmann::json& out) const {
    out["collider"] = {offset.x, offset.y, size.x, size.y};
}

BoxCollider2D* Physics2D::overlapPoint(Vec2 world) {
    Scene* scene = Scene::current();
    if (!scene) return nullptr;
    BoxCollider2D* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (BoxCollider2D* c : scene->findObjectsOfType<BoxCollider2D>()) {
        if (!c->enabled() || !c->containsWorldPoint(world)) continue;
        float d = (c->worldCenter() - world).length();
        // Strictly less, so on equal distances the collider found first stays.
        if (d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

namespace {
const bool registered = ComponentRegistry::instance()
                            .add<BoxCollider2D>("BoxCollider2D")
                            .field("offset", &BoxCollider2D::offset)
                            .field("size", &BoxCollider2D::size)
                            .field("isTrigger", &BoxCollider2D::isTrigger)
                            .done();
}

}  // namespace engine
