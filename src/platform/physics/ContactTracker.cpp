/*
 * Turns Bullet's contact manifolds into begin, stay and end events. Update collects the touching
 * pairs, sorts them by key and merges them with the sorted list of the previous step. Contact
 * counts on the bodies are refreshed before any event goes out, because Physics::Left reads them
 * to decide whether a leaving body must be kept.
 */
#include "platform/physics/ContactTracker.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

#include "platform/core/World.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/RigidBody.h"

namespace engine {
namespace {

PhysicsBody* BodyOf(const btCollisionObject* object) {
    return static_cast<PhysicsBody*>(object->getUserPointer());
}

uint32_t SerialOf(const btCollisionObject* object) { return static_cast<uint32_t>(object->getUserIndex()); }

bool HasListeners(const PhysicsBody& body) { return body.object().hearsContacts(); }

Collision About(const PhysicsBody& other) {
    return Collision{&other.object(), other.object().layer(), other.rigidbody()};
}

}  // namespace

void ContactTracker::Update(btDispatcher& dispatcher, World& world) {
    current_.clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0) continue;
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        // The lower serial goes first, so a pair has one key whichever way round Bullet reports
        // it: serials 7 and 3 give 3 in the high half and 7 in the low.
        if (SerialOf(a) > SerialOf(b)) std::swap(a, b);
        current_.push_back({(uint64_t{SerialOf(a)} << 32) | SerialOf(b), BodyOf(a), BodyOf(b)});
    }
    auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
    std::sort(current_.begin(), current_.end(), byKey);
    // Two bodies can share several manifolds, for example through compound shapes; one entry per
    // pair remains.
    current_.erase(
        std::unique(current_.begin(), current_.end(), [](auto& x, auto& y) { return x.key == y.key; }),
        current_.end());

    events_.clear();
    size_t i = 0;
    size_t j = 0;
    while (i < previous_.size() || j < current_.size()) {
        // Both lists are sorted, so one walk finds the differences: previous keys 3, 5 and current
        // keys 5, 7 give end 3, stay 5, begin 7.
        if (j == current_.size() || (i < previous_.size() && previous_[i].key < current_[j].key)) {
            events_.push_back({kHookContactEnd, previous_[i++]});
        } else if (i == previous_.size() || current_[j].key < previous_[i].key) {
            events_.push_back({kHookContactBegin, current_[j++]});
        } else {
            events_.push_back({kHookContactStay, current_[j++]});
            ++i;
        }
    }
    // Zeroing through the old pairs reaches the bodies that no longer touch anything, which the
    // new list does not name.
    for (const Pair& pair : previous_) pair.a->contacts = pair.b->contacts = 0;
    for (const Pair& pair : current_) {
        ++pair.a->contacts;
        ++pair.b->contacts;
    }
    previous_.swap(current_);

    // Handlers may add and remove bodies: the pairs above stay valid until the next update.
    for (const Event& event : events_) {
        PhysicsBody& a = *event.pair.a;
        PhysicsBody& b = *event.pair.b;
        if (HasListeners(a) || HasListeners(b)) {
            world.DeliverContactPair(a.object(), About(b), b.object(), About(a), event.hook);
        }
    }
}

}  // namespace engine
