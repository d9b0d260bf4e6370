/*
 * Keeps a tree of local poses and works out world poses by walking up the parents on each call.
 * Setters for world values convert to local ones and go through the local setters. A change made
 * here ends up in `Touch`, which gives the transform and its descendants new versions and tells
 * their watchers.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "platform/core/Finite.h"
#include "platform/core/GameObject.h"

namespace engine {

glm::quat QuatFromEuler(const glm::vec3& degrees) {
    // Quaternion products apply from right to left, so z turns first and y last; `EulerFromQuat`
    // must extract in the same order.
    glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
    float x = 0, y = 0, z = 0;
    glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        // Brings -90 to 270. A tiny negative angle plus 360 can round to exactly 360 in float,
        // which the next test turns into 0.
        if (d[i] < 0) d[i] += 360.0f;
        if (d[i] >= 360.0f) d[i] -= 360.0f;
    }
    return d;
}

Transform* Transform::Find(const std::string& name) const {
    for (Transform* child : children_) {
        if (child->owner_.name() == name) return child;
    }
    return nullptr;
}

// The new parent must not be this transform or one below it, or the walks up and down the tree
// would not end.
void Transform::setParent(Transform* parent) {
    if (parent == parent_) return;
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    Touch();
    owner_.RefreshActiveInHierarchy();
}

void Transform::setLocalPosition(const glm::vec3& p) {
    ENGINE_ASSERT_FINITE(p);
    localPosition_ = p;
    Touch();
}

const glm::vec3& Transform::localEulerAngles() const {
    if (!eulerKnown_) {
        localEuler_ = EulerFromQuat(localRotation_);
        eulerKnown_ = true;
    }
    return localEuler_;
}

void Transform::setLocalEulerAngles(const glm::vec3& degrees) {
    ENGINE_ASSERT_FINITE(degrees);
    localEuler_ = degrees;
    // Setting 370 reads back as 370, not as the 10 that the quaternion would give.
    eulerKnown_ = true;
    localRotation_ = QuatFromEuler(degrees);
    Touch();
}

void Transform::setLocalRotation(const glm::quat& rotation) {
    ENGINE_ASSERT_FINITE(rotation);
    localRotation_ = rotation;
    eulerKnown_ = false;
    Touch();
}

void Transform::CopyLocalPose(const Transform& other) {
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localEuler_ = other.localEuler_;
    // The flag goes with the angles, so a copy also reads back the exact values that were set.
    eulerKnown_ = other.eulerKnown_;
    localScale_ = other.localScale_;
    Touch();
}

void Transform::setLocalScale(const glm::vec3& s) {
    ENGINE_ASSERT_FINITE(s);
    localScale_ = s;
    Touch();
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation()) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::vec3 Transform::position() const {
    // A transform's own rotation and scale do not move its origin, so the parent's matrix is
    // enough.
    return parent_ ? glm::vec3(parent_->localToWorldMatrix() * glm::vec4(localPosition_, 1.0f))
                   : localPosition_;
}

void Transform::setPosition(const glm::vec3& world) {
    ENGINE_ASSERT_FINITE(world);
    // Needs an invertible parent matrix: no scale above may have a zero axis.
    setLocalPosition(parent_ ? glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(world, 1.0f))
                             : world);
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation() : localRotation();
}

void Transform::setRotation(const glm::quat& world) {
    ENGINE_ASSERT_FINITE(world);
    glm::quat local = parent_ ? glm::inverse(parent_->rotation()) * world : world;
    setLocalEulerAngles(EulerFromQuat(local));
}

glm::vec3 Transform::eulerAngles() const { return EulerFromQuat(rotation()); }

void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(QuatFromEuler(degrees)); }

glm::vec3 Transform::lossyScale() const {
    // Multiplies axis by axis without regard to rotation, so it is exact only where rotations
    // along the chain keep the scale axes aligned.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::Touch() {
    // One counter for all transforms; a move reaches down the subtree, so that physics, reading every body's
    // version every step, never walks up the chain.
    static unsigned counter = 0;
    // The watcher is told before the transforms below have their new versions.
    version_ = ++counter;
    if (watcher_) watcher_->TransformChanged();
    for (Transform* child : children_) child->Touch();
}

}  // namespace engine
