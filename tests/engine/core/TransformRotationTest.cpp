/*
 * Checks that a transform's rotation can be set as a quaternion or as Euler angles in degrees and
 * read back as the other without changing what was set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "TestWorld.h"
#include "platform/core/Transform.h"

using namespace engine;

TEST(TransformRotation, EulerAnglesAskedOfAQuaternionTurnTheSameWay) {
    TestWorld t;
    Transform& transform = t.world.CreateObject("Spun").transform();
    // Turns about scattered axes, and the two poses where x is ±90° and y and z share an axis.
    std::vector<glm::quat> rotations = {QuatFromEuler({90, 30, 10}), QuatFromEuler({270, 200, 45})};
    for (int i = 0; i < 200; ++i) {
        // Hides the TestWorld of the same name inside this loop.
        float t = static_cast<float>(i);
        glm::vec3 axis =
            glm::normalize(glm::vec3(std::sin(t * 1.3f), std::cos(t * 0.7f), std::sin(t * 2.1f) + 0.1f));
        rotations.push_back(glm::angleAxis(t * 0.37f, axis));
    }
    for (const glm::quat& q : rotations) {
        transform.setLocalRotation(q);
        glm::vec3 euler = transform.localEulerAngles();
        glm::quat back = QuatFromEuler(euler);
        for (glm::vec3 v : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)}) {
            // Compares what the rotations do to the three axes, because different angles, or a
            // quaternion and its negative, can stand for the same turn.
            EXPECT_LT(glm::length(back * v - q * v), 1e-4f) << euler.x << " " << euler.y << " " << euler.z;
        }
        // Asking for the angles must leave the stored quaternion exactly as it was.
        EXPECT_EQ(transform.localRotation(), q);
    }
}

TEST(TransformRotation, EulerAnglesReadBackAsTheyWereSet) {
    TestWorld t;
    Transform& transform = t.world.CreateObject("Turned").transform();
    transform.setLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
    transform.setLocalEulerAngles({-30.0f, 400.0f, 0.5f});
    // The angles come back as given, not wrapped to 330 and 40 and not worked out again from the
    // quaternion.
    EXPECT_EQ(transform.localEulerAngles(), glm::vec3(-30.0f, 400.0f, 0.5f));
    EXPECT_EQ(transform.localRotation(), QuatFromEuler({-30.0f, 400.0f, 0.5f}));
}
