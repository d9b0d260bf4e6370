#pragma once

#include "input/TouchManager.h"

// Connects a listener's five handlers (OnSwipe, OnTouchStart, OnTouchEnd, OnFlickStart,
// OnFlickComplete) to the touch manager's events, and takes them off again; nothing while no manager is
// loaded.
namespace touchhandlers {

template <class Listener>
void Connect(Listener* listener) {
    TouchManager* manager = TouchManager::Instance();
    if (!manager) return;
    manager->Drag.Subscribe(listener, &Listener::OnSwipe);
    manager->TouchStart.Subscribe(listener, &Listener::OnTouchStart);
    manager->TouchEnd.Subscribe(listener, &Listener::OnTouchEnd);
    manager->FlickStart.Subscribe(listener, &Listener::OnFlickStart);
    manager->FlickComplete.Subscribe(listener, &Listener::OnFlickComplete);
}

template <class Listener>
void Disconnect(Listener* listener) {
    TouchManager* manager = TouchManager::Instance();
    if (!manager) return;
    manager->Drag.Unsubscribe(listener, &Listener::OnSwipe);
    manager->TouchStart.Unsubscribe(listener, &Listener::OnTouchStart);
    manager->TouchEnd.Unsubscribe(listener, &Listener::OnTouchEnd);
    manager->FlickStart.Unsubscribe(listener, &Listener::OnFlickStart);
    manager->FlickComplete.Unsubscribe(listener, &Listener::OnFlickComplete);
}

}  // namespace touchhandlers
