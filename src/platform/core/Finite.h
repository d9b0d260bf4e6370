#pragma once

#include <cassert>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

inline bool IsFinite(float value) { return std::isfinite(value); }
inline bool IsFinite(double value) { return std::isfinite(value); }
inline bool IsFinite(const glm::vec3& v) { return IsFinite(v.x) && IsFinite(v.y) && IsFinite(v.z); }
inline bool IsFinite(const glm::quat& q) {
    return IsFinite(q.x) && IsFinite(q.y) && IsFinite(q.z) && IsFinite(q.w);
}

}  // namespace engine

// A NaN or an infinity let into the engine spreads through the physics world and the scene graph before it
// shows anywhere; debug and sanitizer builds stop where it came in.
#define ENGINE_ASSERT_FINITE(value) assert(::engine::IsFinite(value) && "not finite: " #value)
