#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class RigidBody;

// What a contact tells a component: the other object (the one with the collider), its layer and its body.
struct Collision {
    GameObject* gameObject = nullptr;
    int layer = 0;
    RigidBody* rigidbody = nullptr;
};

// Lifecycle hooks a component may override. The engine only calls a hook on components whose class overrides
// it, so an idle hook costs nothing per frame.
enum Hook : uint32_t {
    kHookFrame = 1u << 0,
    kHookPhysicsStep = 1u << 1,
    kHookContactBegin = 1u << 2,
    kHookContactStay = 1u << 3,
    kHookContactEnd = 1u << 4,
    kHookOverlay = 1u << 5,
};
constexpr uint32_t kContactHooks = kHookContactBegin | kHookContactStay | kHookContactEnd;

class Component : public std::enable_shared_from_this<Component> {
  public:
    Component() = default;
    // A copy (for object cloning) belongs to no object until it is added to one.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;
    bool isDestroyed() const { return destroyed_; }
    // Its start and frame hooks run while the world's clock is held (a pause menu's own listener).
    bool runsWhenClockStopped = false;
    // Type name as shown in snapshots ("TouchManager").
    virtual std::string typeName() const = 0;
    // The text a snapshot shows for this object (text labels); none for other components.
    virtual const std::string* SnapshotText() const { return nullptr; }

    // Starts a routine owned by this component: its first pass runs now, up to its first wait.
    void StartCoroutine(Routine routine);

    // Answers a message sent by name to this component's object (button presses, tween ends).
    void OnMessage(const std::string& message, std::function<void()> handler);
    bool HandleMessage(const std::string& message);
    bool Answers(const std::string& message) const { return messages_.count(message) > 0; }

    template <class T>
    T* GetComponent() const;

    // Hooks, in lifecycle order.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnContactBegin(const Collision&) {}
    virtual void OnContactStay(const Collision&) {}
    virtual void OnContactEnd(const Collision&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnOverlay() {}

  private:
    friend class GameObject;
    friend class World;
    friend class RoutineScheduler;

    GameObject* owner_ = nullptr;
    // Adds a copy of this component to another object; null for components that cannot be copied.
    Component& (*cloner_)(const Component&, GameObject&) = nullptr;
    uint64_t id_ = 0;
    uint32_t hooks_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
    std::unordered_map<std::string, std::function<void()>> messages_;
};

template <class T>
constexpr uint32_t HookMaskOf() {
    uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) mask |= kHookFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>)
        mask |= kHookPhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::OnContactBegin), void (Component::*)(const Collision&)>)
        mask |= kHookContactBegin;
    if constexpr (!std::is_same_v<decltype(&T::OnContactStay), void (Component::*)(const Collision&)>)
        mask |= kHookContactStay;
    if constexpr (!std::is_same_v<decltype(&T::OnContactEnd), void (Component::*)(const Collision&)>)
        mask |= kHookContactEnd;
    if constexpr (!std::is_same_v<decltype(&T::OnOverlay), void (Component::*)()>) mask |= kHookOverlay;
    return mask;
}

// Gives a component class its snapshot name: `class Foo : public Component { ENGINE_COMPONENT(Foo) ... };`
#define ENGINE_COMPONENT(Type) \
  public:                      \
    std::string typeName() const override { return #Type; }

}  // namespace engine
