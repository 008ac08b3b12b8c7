#include <gtest/gtest.h>

#include "platform/physics/BoxCollider2D.hpp"
#include "platform/scene/Scene.hpp"

using namespace engine;

namespace {
BoxCollider2D* addBox(Scene& s, const char* name, Vec3 at, Vec2 size = {1, 1}) {
    SceneNode* n = s.createRoot(name);
    n->localPosition = at;
    auto* c = n->addComponent<BoxCollider2D>();
    c->size = size;
    return c;
}
}  // namespace

TEST(PhysicsTest, PointQueryFindsTheNearestContainingActiveCollider) {
    Scene s;
    Scene::setCurrent(&s);
    BoxCollider2D* left = addBox(s, "Left", {0, 0});
    BoxCollider2D* right = addBox(s, "Right", {0.82f, 0});
    BoxCollider2D* hidden = addBox(s, "Hidden", {5, 5});
    hidden->node()->setActive(false);

    struct Case {
        Vec2 point;
        BoxCollider2D* expected;
    } cases[] = {
        {{0.1f, 0.2f}, left},    // only the left box
        {{0.45f, 0}, right},     // both contain it, the right centre is nearer
        {{0.3f, 0}, left},       // both contain it, the left centre is nearer
        {{3, 3}, nullptr},       // empty space
        {{5, 5}, nullptr},       // inactive node
        {{0, 0.51f}, nullptr},   // just outside the top edge
    };
    for (const Case& c : cases)
        EXPECT_EQ(Physics2D::overlapPoint(c.point), c.expected) << c.point.x << "," << c.point.y;
    Scene::setCurrent(nullptr);
}

TEST(PhysicsTest, TheBoxFollowsItsNodesScaleAndOffset) {
    Scene s;
    Scene::setCurrent(&s);
    BoxCollider2D* box = addBox(s, "Box", {2, 0}, {0.5f, 0.5f});
    box->offset = {0, 0.1f};
    box->node()->localScale = {2, 2, 1};
    EXPECT_TRUE(box->containsWorldPoint({2, 0.65f}));   // 0.2 offset + 0.5 half-height after scale
    EXPECT_FALSE(box->containsWorldPoint({2, 0.75f}));
    EXPECT_TRUE(box->containsWorldPoint({2.45f, 0}));
    Scene::setCurrent(nullptr);
}
