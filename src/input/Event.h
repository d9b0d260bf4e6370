#pragma once

#include <algorithm>
#include <any>
#include <functional>
#include <type_traits>
#include <vector>

#include "input/EventArgs.h"

namespace engine {
class GameObject;
}

// An ordered list of listeners, each a member function bound to an object. The same handler may be subscribed
// more than once; unsubscribing removes its most recent subscription on that object.
template <class Args>
class Event {
    static_assert(std::is_base_of_v<EventArgs, Args>);

  public:
    template <class Owner>
    using Handler = void (Owner::*)(engine::GameObject& sender, const Args& e);

    Event() = default;
    // Listeners are bound to one event; a copied component must not call them.
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    template <class Owner>
    void Subscribe(Owner* owner, Handler<Owner> handler) {
        listeners_.push_back({owner, handler, [owner, handler](engine::GameObject& sender, const Args& e) {
                                  (owner->*handler)(sender, e);
                              }});
    }

    template <class Owner>
    void Unsubscribe(Owner* owner, Handler<Owner> handler) {
        auto match = std::find_if(listeners_.rbegin(), listeners_.rend(), [&](const Listener& listener) {
            const auto* bound = std::any_cast<Handler<Owner>>(&listener.handler);
            return listener.owner == owner && bound && *bound == handler;
        });
        if (match != listeners_.rend()) listeners_.erase(std::next(match).base());
    }

    bool HasListeners() const { return !listeners_.empty(); }

    void Raise(engine::GameObject& sender, const Args& e) const {
        // A handler may subscribe or unsubscribe while the event is being raised.
        auto listeners = listeners_;
        for (const auto& listener : listeners) listener.call(sender, e);
    }

  private:
    struct Listener {
        const void* owner;
        std::any handler;
        std::function<void(engine::GameObject&, const Args&)> call;
    };

    std::vector<Listener> listeners_;
};
