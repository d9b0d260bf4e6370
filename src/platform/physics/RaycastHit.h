#pragma once

#include <glm/vec3.hpp>

namespace engine {

class GameObject;

// The first collider a ray met.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    GameObject* gameObject = nullptr;
};

}  // namespace engine
