#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

class btDispatcher;

namespace engine {

class PhysicsBody;
class World;

// Which bodies touch, step by step. A pair touches when Bullet holds at least one contact point for it; the
// difference from the previous step becomes begin, stay and end, told to both objects after the step.
class ContactTracker {
  public:
    void Update(btDispatcher& dispatcher, World& world);

  private:
    struct Pair {
        uint64_t key;
        PhysicsBody* a;
        PhysicsBody* b;
    };
    struct Event {
        Hook hook;
        Pair pair;
    };

    std::vector<Pair> previous_;
    std::vector<Pair> current_;
    std::vector<Event> events_;
};

}  // namespace engine
