#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// Told when a transform or one above it changes: the physics body of its object.
class TransformWatcher {
  public:
    virtual void TransformChanged() = 0;
    // The transform is going with its object: the watcher must not reach it again.
    virtual void TransformGone() = 0;

  protected:
    ~TransformWatcher() = default;
};

// Position, rotation and scale of a scene object relative to its parent, and the ordered children.
// Rotation is kept as a quaternion; Euler angles (degrees, applied z, then x, then y) are worked out when
// asked for, and read back exactly as they were set.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;
    ~Transform() {
        if (watcher_) watcher_->TransformGone();
    }

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    // The first direct child with this name, or null.
    Transform* Find(const std::string& name) const;

    // Keeps the local values; the world pose follows the new parent.
    void setParent(Transform* parent);

    const glm::vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const glm::vec3& p);
    const glm::vec3& localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);
    const glm::quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const glm::quat& rotation);
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalScale(const glm::vec3& s);

    glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;

    glm::mat4 localToWorldMatrix() const;

    // Bumped on every change of this transform or an ancestor; lets physics notice moves made by code.
    unsigned version() const { return version_; }
    // One watcher at most; null for none.
    void setWatcher(TransformWatcher* watcher) { watcher_ = watcher; }

  private:
    friend class GameObject;
    friend class World;
    void Touch();
    // Takes another transform's local position, rotation and scale (cloning).
    void CopyLocalPose(const Transform& other);

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 localEuler_{0.0f};
    mutable bool eulerKnown_ = true;
    glm::vec3 localScale_{1.0f};
    unsigned version_ = 0;
    TransformWatcher* watcher_ = nullptr;
};

glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);

}  // namespace engine
