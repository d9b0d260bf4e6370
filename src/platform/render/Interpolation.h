#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <unordered_map>

#include "platform/core/ServiceOrder.h"
#include "platform/core/Subsystem.h"

namespace engine {

class Transform;
class World;

// Where the renderer draws what moves in physics steps: the world pose of each tracked object (see
// Interpolated) before and after the last step, blended by how far the clock has gone towards the next one.
class Interpolation : public Subsystem {
  public:
    static constexpr int kOrder = kOrderInterpolation;

    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    explicit Interpolation(World& world) : world_(world) {}

    void Track(const Transform& transform);
    void Untrack(const Transform& transform);

    // The pose to draw an object at, and the matrix to draw its mesh with: its own world pose carried along
    // with its nearest tracked ancestor, itself included.
    Pose DrawnPose(const Transform& transform) const;
    glm::mat4 DrawnMatrix(const Transform& transform) const;

    void BeforeFixedStep() override;
    void FixedStep(float step) override;
    void SceneUnloading() override;

  private:
    struct Stepped {
        Pose before;
        Pose after;
        // The transform's version when `after` was taken; any other means code has moved it since.
        unsigned version = 0;
        bool stepped = false;
    };
    // The steps of the nearest tracked object at or above `transform`; null when that one is drawn where it
    // stands (none, not stepped yet, or moved since by code).
    const Stepped* Carrier(const Transform& transform) const;
    Pose Blend(const Stepped& steps) const;

    World& world_;
    std::unordered_map<const Transform*, Stepped> tracks_;
};

}  // namespace engine
