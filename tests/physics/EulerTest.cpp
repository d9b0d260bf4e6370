/*
 * Checks that EulerDegrees, given a Bullet basis, returns angles that rebuild the same rotation
 * and, away from the poles, match those of EulerFromQuat.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/Transform.h"
#include "platform/physics/BulletMath.h"

using namespace engine;

TEST(EulerDegrees, ReadsTheTransformsOwnAnglesFromABulletBasis) {
    // Turns about scattered axes, and the two poses where x is ±90° and y and z share an axis.
    std::vector<glm::quat> rotations = {QuatFromEuler({90, 30, 10}), QuatFromEuler({270, 200, 45})};
    for (int i = 0; i < 200; ++i) {
        float t = static_cast<float>(i);
        glm::vec3 axis =
            glm::normalize(glm::vec3(std::sin(t * 1.3f), std::cos(t * 0.7f), std::sin(t * 2.1f) + 0.1f));
        rotations.push_back(glm::angleAxis(t * 0.37f, axis));
    }
    for (const glm::quat& q : rotations) {
        glm::vec3 euler = EulerDegrees(btMatrix3x3(ToBullet(q)));
        glm::quat back = QuatFromEuler(euler);
        // Comparing turned axes instead of quaternions avoids a false failure, since q and -q are
        // the same rotation.
        for (glm::vec3 v : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)}) {
            EXPECT_LT(glm::length(back * v - q * v), 1e-4f) << euler.x << " " << euler.y << " " << euler.z;
        }
        glm::vec3 own = EulerFromQuat(q);
        // Near x = 90 or 270 only a combination of y and z is fixed, so two correct readings may
        // split it differently; there just the rebuilt rotation is compared.
        if (std::abs(own.x - 90.0f) > 1.0f && std::abs(own.x - 270.0f) > 1.0f) {
            for (int k = 0; k < 3; ++k) {
                float apart = std::abs(euler[k] - own[k]);
                // Angles wrap: 359.999 and 0.001 are 359.998 apart by subtraction but only 0.002
                // around the circle.
                EXPECT_LT(std::min(apart, 360.0f - apart), 1e-2f) << k;
            }
        }
    }
}
