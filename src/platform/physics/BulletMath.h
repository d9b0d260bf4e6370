#pragma once

#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Bullet and glm share the coordinate formulas, so values convert component by component.
inline btVector3 ToBullet(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBullet(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// The Euler angles a transform keeps (degrees in [0, 360), applied z, then x, then y) of a rotation basis,
// read straight from the matrix: the same angles as EulerFromQuat gives, without its detour through a
// quaternion and a 4×4 matrix, which would be most of the cost of moving an object to its body every step.
inline glm::vec3 EulerDegrees(const btMatrix3x3& m) {
    // m = Ry · Rx · Rz: row 1 is (cos x · sin z, cos x · cos z, −sin x); column 2 holds sin y · cos x, cos y
    // · cos x.
    float cosX = std::sqrt(m[1][0] * m[1][0] + m[1][1] * m[1][1]);
    float x = std::atan2(-m[1][2], cosX);
    float y = 0.0f;
    float z = 0.0f;
    if (cosX > 1e-6f) {
        y = std::atan2(m[0][2], m[2][2]);
        z = std::atan2(m[1][0], m[1][1]);
    } else {
        // Straight up or down, y and z turn about the same axis: let y take all of it.
        y = std::atan2(-m[2][0], m[0][0]);
    }
    glm::vec3 degrees = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        if (degrees[i] < 0) degrees[i] += 360.0f;
        if (degrees[i] >= 360.0f) degrees[i] -= 360.0f;
    }
    return degrees;
}

}  // namespace engine
