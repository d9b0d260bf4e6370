#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "PhysicsScene.h"

using namespace engine;

namespace {

// Counts the contacts of its object that end.
class EndCounter : public Component {
    ENGINE_COMPONENT(EndCounter)
  public:
    int ends = 0;
    void OnContactEnd(const Collision&) override { ++ends; }
};

struct Roll {
    const char* surface;
    glm::vec3 direction;
};

// Lays the surface the ball rolls on, its top at y = 0.
void Lay(PhysicsScene& s, const std::string& surface) {
    if (surface == "mesh") {
        s.Solid(Mesh::FlatFloor(100, 100, 71), {0, 0, 0}, "Floor");  // 10,082 triangles
    } else {
        for (int i = 0; i < 60; ++i)
            s.Solid(Mesh::Box({1, 1, 6}), {-30.0f + static_cast<float>(i), -0.5f, 0}, "Piece");
    }
}

}  // namespace

TEST(Rolling, ABallAtNineMetresASecondStaysOnTheSurfaceAcrossSeams) {
    for (const Roll& roll : {Roll{"mesh", {1, 0, 0}}, Roll{"mesh", glm::normalize(glm::vec3(1, 0, 0.6f))},
                             Roll{"mesh", {0, 0, -1}}, Roll{"boxes", {1, 0, 0}}}) {
        PhysicsScene s;
        Lay(s, roll.surface);
        auto& ball = s.Ball({-25.0f, 0.5f, 0.3f});
        RigidBody& rb = PhysicsScene::Body(ball);
        s.Steps(25);
        float rest = ball.transform().position().y;
        glm::vec3 velocity = roll.direction * 9.0f;
        rb.setVelocity(velocity);
        // Rolling without slipping: the contact point stands still.
        rb.setAngularVelocity(glm::cross(glm::vec3(0, 1, 0), velocity) / 0.5f);
        glm::vec3 start = ball.transform().position();
        auto& counter = ball.AddComponent<EndCounter>();
        float highest = rest;
        float lowest = rest;
        while (glm::length(ball.transform().position() - start) < 25.0f) {
            s.Steps(1);
            highest = std::max(highest, ball.transform().position().y);
            lowest = std::min(lowest, ball.transform().position().y);
        }
        SCOPED_TRACE(std::string(roll.surface) + " towards " + std::to_string(roll.direction.x) + ", " +
                     std::to_string(roll.direction.z));
        EXPECT_NEAR(rest, 0.5f, 0.005f);
        EXPECT_LE(highest - rest, 0.01f);
        EXPECT_LE(rest - lowest, 0.01f);
        EXPECT_GT(glm::length(rb.velocity()), 8.0f);
        // On one mesh the contact never breaks off, not even for a step.
        if (roll.surface == std::string("mesh")) {
            EXPECT_EQ(counter.ends, 0);
        }
    }
}

TEST(Rolling, ABallRollsOverTheBrowOfASlopeWithoutAKick) {
    // A flat stretch, then a slope falling away at 20 degrees: the brow is a real edge of the mesh.
    auto brow = std::make_shared<Mesh>();
    brow->name = "Brow";
    float drop = 10.0f * std::tan(glm::radians(20.0f));
    brow->positions = {{-10, 0, -5}, {-10, 0, 5}, {0, 0, 5}, {0, 0, -5}, {10, -drop, 5}, {10, -drop, -5}};
    brow->normals.assign(6, glm::vec3(0, 1, 0));
    brow->indices = {0, 1, 2, 0, 2, 3, 3, 2, 4, 3, 4, 5};
    PhysicsScene s;
    s.Solid(brow, {0, 0, 0}, "Brow");
    auto& ball = s.Ball({-3, 0.5f, 0});
    RigidBody& rb = PhysicsScene::Body(ball);
    rb.setVelocity({2, 0, 0});
    rb.setAngularVelocity({0, 0, -4});
    float highest = 0.5f;
    for (int i = 0; i < 150; ++i) {
        s.Steps(1);
        highest = std::max(highest, ball.transform().position().y);
    }
    EXPECT_LE(highest, 0.505f);
    EXPECT_LT(ball.transform().position().y, -1.0f) << "down the slope";
}

TEST(Rolling, ABallAtThirtyMetresASecondStopsAtAWallWithoutThickness) {
    auto wall = std::make_shared<Mesh>();
    wall->name = "Wall";
    wall->positions = {{0, -5, -5}, {0, 5, -5}, {0, 5, 5}, {0, -5, 5}};
    wall->normals.assign(4, glm::vec3(-1, 0, 0));
    wall->indices = {0, 1, 2, 0, 2, 3};
    // Where the ball starts decides how far past the wall a step without a sweep would carry it.
    for (float start : {0.0f, 0.1f, 0.2f, 0.3f, 0.45f}) {
        PhysicsScene s;
        s.Solid(wall, {5, 0, 0}, "Wall");
        auto& ball = s.Ball({start, 0, 0});
        RigidBody& rb = PhysicsScene::Body(ball);
        rb.setUseGravity(false);
        rb.setVelocity({30, 0, 0});
        float farthest = start;
        for (int i = 0; i < 50; ++i) {
            s.Steps(1);
            farthest = std::max(farthest, ball.transform().position().x);
        }
        EXPECT_LE(farthest, 4.55f) << start;
        EXPECT_LT(std::abs(rb.velocity().x), 0.5f) << start;
    }
}
