/*
 * Ties a scene node to its world, its transform and the components it shares ownership of.
 * AddComponent builds a component, gives it a cloner if its type can be copied, and passes it to
 * Attach, which sets the owner and registers it with the world. Lookups walk the list in order of
 * attachment and pass over destroyed components. The activity and destruction flags are cached
 * here, and World, Transform and Component reach them as friends.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace engine {

class World;

// A node of the scene graph: name, layer, static mark, active flag, transform and components.
class GameObject : public std::enable_shared_from_this<GameObject> {
  public:
    GameObject(World& world, std::string name, uint64_t id);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    World& world() const { return world_; }
    uint64_t id() const { return id_; }
    const std::string& name() const { return name_; }
    void setName(std::string name);
    int layer() const { return layer_; }
    void setLayer(int layer);
    bool isStatic() const { return static_; }
    void setStatic(bool isStatic) { static_ = isStatic; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool isDestroyed() const { return destroyed_; }
    // Whether a live component here has a contact hook; physics tells contacts only to such objects.
    bool hearsContacts() const { return contactListeners_ > 0; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Includes components already marked destroyed, which GetComponent and GetComponents skip.
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Delivers a message to every component of this object that answers it; a name nobody answers is ignored
    // (a tween's arrival may go unanswered).
    void SendMessage(const std::string& message);
    // Whether a component of this object answers the message.
    bool Answers(const std::string& message) const;

    Ref<GameObject> ref() { return Ref<GameObject>(weak_from_this()); }

  private:
    friend class World;
    friend class Transform;
    friend class Component;

    Component& Attach(std::shared_ptr<Component> component, uint32_t hooks);
    void RefreshActiveInHierarchy();

    World& world_;
    uint64_t id_;
    std::string name_;
    int layer_ = 0;
    bool static_ = false;
    bool activeSelf_ = true;
    // activeSelf_ combined with the parent's own cached value, so one inactive ancestor turns off
    // the whole subtree; RefreshActiveInHierarchy updates it.
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    // Copied from the parent at each refresh; a node without a parent keeps the value it has.
    bool kept_ = false;
    // Counts components, not hooks: one with several contact hooks adds one.
    int contactListeners_ = 0;
    // Declared before components_, so the list is torn down first and the transform is still there
    // while it goes.
    Transform transform_;
    std::vector<std::shared_ptr<Component>> components_;
};

// A null component gives an empty Ref. Any other must already be owned by a shared_ptr, as
// AddComponent arranges, or shared_from_this throws.
template <class T>
Ref<T> RefTo(T* component) {
    if (!component) return {};
    return Ref<T>(std::static_pointer_cast<T>(component->shared_from_this()));
}

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    if constexpr (std::is_copy_constructible_v<T>) {
        // Copies through the concrete type T, which a caller holding a plain Component does not
        // know. The copy goes through AddComponent as well, so it gets its own cloner, owner and
        // hooks.
        component->cloner_ = [](const Component& source, GameObject& target) -> Component& {
            return target.AddComponent<T>(static_cast<const T&>(source));
        };
    }
    return static_cast<T&>(Attach(std::move(component), HookMaskOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        // The cast also matches base classes, so asking for a base returns the first component
        // derived from it.
        if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
        if (c->destroyed_) continue;
        if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
    }
    return found;
}

// Defined here because it needs the complete GameObject. Attach sets the owner after construction,
// so a component's constructor cannot call this.
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace engine
