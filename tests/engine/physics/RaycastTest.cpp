#include <gtest/gtest.h>

#include "PhysicsScene.h"

using namespace engine;

TEST(Raycast, ATenUnitRayDownHitsAFloorFiveBelowAndMissesOneElevenBelow) {
    struct Case {
        float floorDepth;
        bool hits;
    };
    for (Case c : {Case{5.0f, true}, Case{11.0f, false}}) {
        PhysicsScene s;
        auto& floor = s.Solid(Mesh::FlatFloor(20, 20, 10), {0, 2.0f - c.floorDepth, 0}, "Floor");
        RaycastHit hit;
        ASSERT_EQ(s.physics().Raycast({1, 2, 1}, {0, -1, 0}, 10.0f, &hit), c.hits) << c.floorDepth;
        if (!c.hits) continue;
        EXPECT_FLOAT_EQ(hit.distance, 5.0f);
        EXPECT_NEAR(hit.point.y, -3.0f, 1e-5f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
        EXPECT_EQ(hit.gameObject, &floor);
    }
}

TEST(Raycast, ARayFromInsideTheBallPassesThroughItToTheGround) {
    PhysicsScene s;
    auto& ground = s.Solid(Mesh::Box({4, 1, 4}), {0, -0.5f, 0}, "Ground");
    auto& ball = s.Ball({0, 3.0f, 0});
    RaycastHit hit;
    ASSERT_TRUE(s.physics().Raycast(ball.transform().position(), {0, -1, 0}, 10.0f, &hit));
    EXPECT_EQ(hit.gameObject, &ground);
    EXPECT_FLOAT_EQ(hit.distance, 3.0f);
    EXPECT_FALSE(s.physics().Raycast(ball.transform().position(), {0, 0, 0}, 10.0f))
        << "no direction, no hit";
}
