/*
 * Keeps a node's name, activity and component list in step with its World, which is told of
 * renames, activity changes and new components. Activity runs down the tree: a node combines its
 * own flag with its parent's cached result, then refreshes its children.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name, uint64_t id)
    : world_(world), id_(id), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setName(std::string name) {
    // Unindexed while name_ still holds the old name and indexed again once it holds the new one.
    world_.UnindexName(*this);
    name_ = std::move(name);
    world_.IndexName(*this);
}

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31)
        throw std::out_of_range("layer " + std::to_string(layer) + " is not in 0..31");
    layer_ = layer;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    Transform* parent = transform_.parent();
    if (parent) kept_ = parent->gameObject().kept_;
    bool now = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
    bool changed = now != activeInHierarchy_;
    activeInHierarchy_ = now;
    if (changed) world_.ObjectActivityChanged(*this, now);
    // Children are visited even when nothing changed here, because kept_ has to reach them too.
    for (Transform* child : transform_.children()) child->gameObject().RefreshActiveInHierarchy();
}

Component& GameObject::Attach(std::shared_ptr<Component> component, uint32_t hooks) {
    // Taken before the move below empties the pointer; owner and hooks are set before the world
    // sees the component.
    Component& attached = *component;
    attached.owner_ = this;
    attached.hooks_ = hooks;
    if (hooks & kContactHooks) ++contactListeners_;
    components_.push_back(std::move(component));
    world_.Register(attached);
    return attached;
}

bool GameObject::Answers(const std::string& message) const {
    return std::any_of(components_.begin(), components_.end(),
                       [&](const auto& c) { return !c->isDestroyed() && c->Answers(message); });
}

void GameObject::SendMessage(const std::string& message) {
    // Handlers may add components; walk a copy.
    auto components = components_;
    for (auto& component : components) {
        // Checked at each step, since an earlier handler may have destroyed this one.
        if (component->isDestroyed()) continue;
        world_.Guard(*component, message.c_str(), [&] { component->HandleMessage(message); });
    }
}

}  // namespace engine
