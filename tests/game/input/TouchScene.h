/*
 * Supplies the scene shared by the touch tests and a way to drive it frame by frame.
 * BuildTouchScene creates the manager with its detectors, then a listener that subscribes to the
 * manager's events. TouchScene loads that scene and looks up the components; its Step feeds raw
 * input and runs a frame, in which the manager raises events that the recorder stores for the test
 * to compare.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "input/DragDetector.h"
#include "input/FlickDetector.h"
#include "input/TouchDetector.h"
#include "input/TouchManager.h"

// Records the touch manager's events in the order they arrive, as "TouchStart", "Drag", "FlickStart Up"…
class EventRecorder : public engine::Component {
    ENGINE_COMPONENT(EventRecorder)
  public:
    std::vector<std::string> events;
    // These share the sample objects with the event arguments, so values measured after the event
    // can be read here too.
    std::vector<std::shared_ptr<CustomInput>> touchInputs;
    std::vector<FlickEventArgs> flicks;
    // Runs when a touch event arrives, before it is recorded.
    std::function<void(const std::string&, const CustomInput&)> onTouchEvent;

    void OnEnable() override {
        // The result is used without a null check, so a manager must exist before a recorder is
        // enabled.
        TouchManager* manager = TouchManager::Instance();
        manager->TouchStart.Subscribe(this, &EventRecorder::OnTouchStart);
        manager->TouchEnd.Subscribe(this, &EventRecorder::OnTouchEnd);
        manager->Drag.Subscribe(this, &EventRecorder::OnDrag);
        manager->FlickStart.Subscribe(this, &EventRecorder::OnFlickStart);
        manager->FlickComplete.Subscribe(this, &EventRecorder::OnFlickComplete);
    }
    void OnDisable() override {
        // Every subscription made in OnEnable needs its counterpart here, or its handler would
        // stay registered after the recorder is disabled.
        TouchManager* manager = TouchManager::Instance();
        manager->TouchStart.Unsubscribe(this, &EventRecorder::OnTouchStart);
        manager->TouchEnd.Unsubscribe(this, &EventRecorder::OnTouchEnd);
        manager->Drag.Unsubscribe(this, &EventRecorder::OnDrag);
        manager->FlickStart.Unsubscribe(this, &EventRecorder::OnFlickStart);
        manager->FlickComplete.Unsubscribe(this, &EventRecorder::OnFlickComplete);
    }

  private:
    void Touch(const std::string& name, const CustomInputEventArgs& e) {
        // If the callback throws, neither list grows and the exception passes on to whoever raised
        // the event.
        if (onTouchEvent) onTouchEvent(name, *e.Input());
        events.push_back(name);
        touchInputs.push_back(e.Input());
    }
    void Flick(const std::string& name, const FlickEventArgs& e) {
        // A left flick gives "FlickStart Left", the form the tests compare with.
        events.push_back(name + " " + std::string(ToString(e.Direction())));
        flicks.push_back(e);
    }
    void OnTouchStart(engine::GameObject&, const CustomInputEventArgs& e) { Touch("TouchStart", e); }
    void OnTouchEnd(engine::GameObject&, const CustomInputEventArgs& e) { Touch("TouchEnd", e); }
    void OnDrag(engine::GameObject&, const CustomInputEventArgs& e) { Touch("Drag", e); }
    void OnFlickStart(engine::GameObject&, const FlickEventArgs& e) { Flick("FlickStart", e); }
    void OnFlickComplete(engine::GameObject&, const FlickEventArgs& e) { Flick("FlickComplete", e); }
};

// Builds the manager's object with its three detectors, then a listener.
inline void BuildTouchScene(engine::World& world, const std::string& managerName = "TouchManager") {
    auto& object = world.CreateObject(managerName);
    object.AddComponent<TouchManager>();
    object.AddComponent<TouchDetector>();
    object.AddComponent<DragDetector>();
    object.AddComponent<FlickDetector>();
    // Comes last because the recorder looks for the manager as soon as it is enabled.
    world.CreateObject("Listener").AddComponent<EventRecorder>();
}

// A world holding the touch scene, stepped one frame at a time with the input a test gives.
class TouchScene {
  public:
    explicit TouchScene(engine::RuntimePlatform platform = engine::RuntimePlatform::Desktop) {
        // The platform and the pointer mode are set before the load, so the components find them
        // in place from their first frame.
        t.world.platform = platform;
        t.world.input().pointerAsTouch = platform == engine::RuntimePlatform::Android;
        t.Load("touch", [](engine::World& w) { BuildTouchScene(w); });
        manager = t.world.FindObjectOfType<TouchManager>();
        flick = manager->GetComponent<FlickDetector>();
        recorder = t.world.FindObjectOfType<EventRecorder>();
    }

    void Step(const std::function<void(engine::Input&)>& feed = {}) {
        // BeginFrame has to come before the feed, so that what is fed counts as new in the frame
        // run below. Without a feed the frame has no new input, and a finger or button already
        // down stays down.
        t.world.input().BeginFrame(t.world.time());
        if (feed) feed(t.world.input());
        t.world.Frame(dt);
    }

    double dt = TestWorld::kDt;
    TestWorld t;
    // The world owns these components. The pointers hold only while the objects live, so after a
    // scene change look the listener up again.
    TouchManager* manager = nullptr;
    FlickDetector* flick = nullptr;
    EventRecorder* recorder = nullptr;
};
