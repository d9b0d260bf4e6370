/*
 * Records each tracked transform's pose before and after a physics step and blends the two for
 * drawing. BeforeFixedStep must run before the step moves anything and FixedStep after it.
 * DrawnPose and DrawnMatrix find the tracked ancestor through Carrier and move the object along
 * with it, leaving the transform itself unchanged.
 */
#include "platform/render/Interpolation.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace engine {
namespace {

Interpolation::Pose PoseOf(const Transform& transform) {
    return {transform.position(), transform.rotation()};
}

}  // namespace

// Tracking twice keeps the existing record. The key is the transform's address, which each step
// follows, so Untrack must come before the transform is destroyed.
void Interpolation::Track(const Transform& transform) { tracks_.try_emplace(&transform); }

void Interpolation::Untrack(const Transform& transform) { tracks_.erase(&transform); }

void Interpolation::BeforeFixedStep() {
    for (auto& [transform, track] : tracks_) track.before = PoseOf(*transform);
}

void Interpolation::FixedStep(float) {
    const auto* physics = world_.FindService<Physics>();
    for (auto& [transform, track] : tracks_) {
        track.after = PoseOf(*transform);
        track.version = transform->version();
        // A respawn by a contact handler within the step is a jump, not motion.
        track.stepped = !(physics && physics->MovedSinceStep(transform->gameObject()));
    }
}

void Interpolation::SceneUnloading() {
    // The scene's objects go; what is kept across the load starts afresh.
    for (auto& [transform, track] : tracks_) track.stepped = false;
}

// The nearest tracked transform decides, starting with the object itself; if its steps are
// unusable, the ones above it are not tried.
const Interpolation::Stepped* Interpolation::Carrier(const Transform& transform) const {
    if (tracks_.empty()) return nullptr;
    for (const Transform* t = &transform; t; t = t->parent()) {
        auto it = tracks_.find(t);
        if (it == tracks_.end()) continue;
        const Stepped& steps = it->second;
        // A version that differs from the one recorded after the step means a later move, which is
        // drawn without blending.
        return steps.stepped && steps.version == t->version() ? &steps : nullptr;
    }
    return nullptr;
}

Interpolation::Pose Interpolation::Blend(const Stepped& track) const {
    float alpha = world_.stepFraction();
    return {glm::mix(track.before.position, track.after.position, alpha),
            glm::slerp(track.before.rotation, track.after.rotation, alpha)};
}

Interpolation::Pose Interpolation::DrawnPose(const Transform& transform) const {
    const Stepped* track = Carrier(transform);
    if (!track) return PoseOf(transform);
    Pose drawn = Blend(*track);
    glm::quat turn = drawn.rotation * glm::inverse(track->after.rotation);
    // Keeps the object's offset from its carrier. With the carrier stepping from x 8 to 10 and a
    // fraction of 0.25, it is drawn at 8.5, and a child at 11 at 9.5 if nothing turns.
    return {drawn.position + turn * (transform.position() - track->after.position),
            turn * transform.rotation()};
}

glm::mat4 Interpolation::DrawnMatrix(const Transform& transform) const {
    const Stepped* track = Carrier(transform);
    if (!track) return transform.localToWorldMatrix();
    Pose drawn = Blend(*track);
    glm::quat turn = drawn.rotation * glm::inverse(track->after.rotation);
    // Read from right to left: move the carrier's stepped position to the origin, turn, then move
    // to the drawn position. Applied to the whole matrix, this keeps the object's scale.
    glm::mat4 carry = glm::translate(glm::mat4(1.0f), drawn.position) * glm::mat4_cast(turn) *
                      glm::translate(glm::mat4(1.0f), -track->after.position);
    return carry * transform.localToWorldMatrix();
}

}  // namespace engine
