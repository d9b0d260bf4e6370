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

// The yes-or-no question is answered in closed form for boxes, hulls and spheres: hits from outside, misses
// beside and short of them, and no hit for a ray that starts inside.
TEST(Raycast, AnyHitOnBoxesHullsAndSpheres) {
    PhysicsScene s;
    // Turned a quarter about y, the 1 × 1 × 4 box reaches 2 along x and half a metre along z.
    s.Solid(Mesh::Box({1, 1, 4}), {0, 0, 0}, "Box").transform().setEulerAngles({0, 90, 0});
    // The ramp's slope rises from y −0.5 at z −2 to y 0.5 at z 2.
    s.Solid(Mesh::Ramp({2, 1, 4}), {10, 0, 0}, "Ramp");
    s.Solid(Mesh::Sphere(1.0f), {-10, 0, 0}, "Sphere");
    s.Steps(1);
    const struct {
        glm::vec3 origin;
        glm::vec3 direction;
        float distance;
        bool hits;
    } cases[] = {
        {{1.8f, 2, 0}, {0, -1, 0}, 3, true},        // the turned box's far end
        {{0, 2, 0.7f}, {0, -1, 0}, 3, false},       // beside its turned width
        {{1.8f, 2, 0}, {0, -1, 0}, 1.4f, false},    // short of its top
        {{0.3f, 0, 0}, {0, -1, 0}, 3, false},       // from inside
        {{-3, 0, 0.2f}, {1, 0, 0}, 5, true},        // along, into its end
        {{10, 2, 1.5f}, {0, -1, 0}, 2.1f, true},    // onto the slope where it is high
        {{10, 2, -1.5f}, {0, -1, 0}, 2.1f, false},  // over the slope where it is low
        {{10, 0.4f, -1.5f}, {0, 0, 1}, 4, true},    // into the slope from its low end
        {{10, 0, 0}, {0, 1, 0}, 3, false},          // from inside the ramp
        {{-10, 3, 0.9f}, {0, -1, 0}, 5, true},      // the sphere's edge
        {{-10, 3, 1.1f}, {0, -1, 0}, 5, false},     // past it
        {{-10, 3, 0}, {0, 1, 0}, 5, false},         // away from it
        {{-10, 0.5f, 0}, {0, -1, 0}, 5, false},     // from inside it
    };
    for (const auto& c : cases) {
        EXPECT_EQ(s.physics().Raycast(c.origin, c.direction, c.distance), c.hits)
            << c.origin.x << " " << c.origin.y << " " << c.origin.z << " along " << c.direction.x << " "
            << c.direction.y << " " << c.direction.z;
        RaycastHit hit;
        EXPECT_EQ(s.physics().Raycast(c.origin, c.direction, c.distance, &hit), c.hits)
            << "the closest hit agrees at " << c.origin.x << " " << c.origin.y << " " << c.origin.z;
    }
}
