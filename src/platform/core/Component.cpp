/*
 * Ties a component to the object that owns it: name, transform and activity are read through the
 * owner, while enable changes and routines go on to its world. Messages are answered here, from a
 * table of handlers by name.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace engine {

// Owner, id, lifecycle flags and message handlers start from their defaults, so a clone answers no
// message until it registers its own handlers.
Component::Component(const Component& other)
    : std::enable_shared_from_this<Component>(other),
      runsWhenClockStopped(other.runsWhenClockStopped),
      enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }

const std::string& Component::name() const { return owner_->name(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before creation only the flag changes, and the world is not told.
    if (!owner_ || !created_) return;
    if (enabled) {
        owner_->world().ComponentBecameActive(*this);
    } else {
        owner_->world().ComponentBecameInactive(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    return owner_ && enabled_ && !destroyed_ && !pendingDestroy_ && owner_->activeInHierarchy();
}

// Needs an owner, so a constructor is too early to call it.
void Component::StartCoroutine(Routine routine) {
    World& world = owner_->world();
    world.routines().Start(*this, std::move(routine), world.frameCount(), world.routineClocks());
}

void Component::OnMessage(const std::string& message, std::function<void()> handler) {
    // A second handler for the same message replaces the first.
    messages_[message] = std::move(handler);
}

bool Component::HandleMessage(const std::string& message) {
    auto it = messages_.find(message);
    if (it == messages_.end()) return false;
    it->second();
    return true;
}

}  // namespace engine
