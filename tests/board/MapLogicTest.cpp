/*
 * Checks MapLogic's grid arithmetic and nearest-tile search on hand-made values, with no running
 * engine or board. Grid cells become scene positions, neighbour offsets come in a fixed order, and
 * a scene point is matched to a tile node or to none.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "board/MapLogic.hpp"

using Tumblepaw::MapLogic;

TEST(MapLogicTest, GridToScene) {
    struct Case {
        int x, y;
        float wx, wy;
    };
    // A column is 0.82 wide and a row 0.65 high, so cell (3, 2) lands at (2.46, 1.3).
    for (const Case& c : {Case{3, 2, 2.46f, 1.3f}, Case{-1, 0, -0.82f, 0}, Case{0, 0, 0, 0},
                          Case{2, 3, 1.64f, 1.95f}, Case{0, -4, 0, -2.6f}}) {
        engine::Vec3 p = MapLogic::toWorldPosition(c.x, c.y);
        EXPECT_FLOAT_EQ(p.x, c.wx) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(p.y, c.wy) << c.x << "," << c.y;
        EXPECT_EQ(p.z, 0);
    }
}

TEST(MapLogicTest, NeighbourOffsetsKeepTheirOrder) {
    // Comparing whole vectors fixes the order as well as the six offsets.
    std::vector<MapLogic::Direction> expected{{0, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, 0}, {-1, 1}};
    EXPECT_EQ(MapLogic::getDirections(), expected);
}

TEST(MapLogicTest, NearestTileWithinReach) {
    // Two tiles 0.82 apart on one row; the list order decides ties.
    std::vector<std::unique_ptr<engine::SceneNode>> nodes;
    // The list only refers to the nodes; the vector above owns them and must outlive it.
    std::vector<engine::Ref<engine::SceneNode>> list;
    for (float x : {0.0f, 0.82f}) {
        nodes.push_back(std::make_unique<engine::SceneNode>("BOX"));
        nodes.back()->localPosition = {x, 0, 0};
        list.push_back(nodes.back().get());
    }
    engine::SceneNode* first = nodes[0].get();
    engine::SceneNode* second = nodes[1].get();
    struct Case {
        const char* what;
        engine::Vec3 point;
        engine::SceneNode* expected;
    };
    // The reach lies between the last two distances, about 0.539 and 0.557, so their squares, 0.29
    // and 0.31, bracket the limit.
    const Case cases[] = {
        {"on the first centre", {0, 0, 0}, first},
        {"on the second centre", {0.82f, 0, 0}, second},
        {"halfway: the earlier one", {0.41f, 0, 0}, first},
        {"nearer the second", {0.5f, 0, 0}, second},
        {"just inside reach", {0, std::sqrt(0.29f), 0}, first},
        {"just outside reach", {0, std::sqrt(0.31f), 0}, nullptr},
        {"far away", {5, 5, 0}, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(MapLogic::getNearBoxObject(c.point, list), c.expected) << c.what;

    // Reversing the list makes the second tile the earlier one, so the same halfway point now
    // picks it.
    std::reverse(list.begin(), list.end());
    EXPECT_EQ(MapLogic::getNearBoxObject({0.41f, 0, 0}, list), second) << "ties follow the list";
    EXPECT_EQ(MapLogic::getNearBoxObject({0, 0, 0}, {}), nullptr);
}
