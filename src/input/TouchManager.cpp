/*
 * Builds one pointer sample per frame, from the touch screen on Android and from the mouse
 * elsewhere, and passes it through the detectors. They call back into the On... methods, which
 * raise the events listeners subscribed to. OnFrame first corrects the sample for presses held by
 * the UI and for pointers that vanished. lastInput links the frames: it selects the finger to
 * follow, gives the deltas and tells whether a stroke is under way.
 */
#include "input/TouchManager.h"

#include <fmt/format.h>

#include <array>
#include <glm/geometric.hpp>
#include <string>

#include "common/SingleInstance.h"
#include "input/DragDetector.h"
#include "input/FlickDetector.h"
#include "input/TouchDetector.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/World.h"
#include "platform/ui/DebugOverlay.h"
#include "platform/ui/Ui.h"

using engine::FormatBool;
using engine::FormatGeneral;
using engine::FormatNumber;

namespace {

template <class T>
void AppendDetector(std::vector<engine::Ref<IGestureDetector>>& detectors, T* detector) {
    // A missing detector is a scene error; the others still work without it.
    if (!detector) return;
    // The aliasing constructor makes a pointer to the IGestureDetector base that shares ownership
    // with the component itself, so no second owner is created.
    detectors.emplace_back(std::shared_ptr<IGestureDetector>(detector->shared_from_this(), detector));
}

// "<length> [X:<x>,Y:<y>]" of a flick measure in the debug overlay.
std::string VectorText(const glm::vec3& v) {
    return fmt::format("{0} [X:{1},Y:{2}]", FormatGeneral(glm::length(v)), FormatNumber(v.x, "0"),
                       FormatNumber(v.y, "0"));
}

}  // namespace

engine::Ref<TouchManager> TouchManager::instance;

TouchManager* TouchManager::Instance() {
    TouchManager* found = FindSingleInstance(instance);
    // Logged on each failed call, so code that polls while no manager is loaded fills the log.
    if (!found) engine::Log::Warning("TouchManageris nothing");
    return found;
}

bool TouchManager::IsTouchPlatform() {
    return engine::World::Current().platform == engine::RuntimePlatform::Android;
}

// Returns the first match. If the last sample came from finger 0, a second finger with id 1 is
// ignored even when it has just begun.
std::optional<engine::Touch> TouchManager::CurrentTouch() const {
    for (const engine::Touch& touch : gameObject().world().input().touches()) {
        // After the first frame only the finger of the last sample is followed (id 0 once nothing was).
        if (lastInput ? touch.fingerId == lastInput->TouchId : touch.phase == engine::TouchPhase::Began) {
            return touch;
        }
    }
    return std::nullopt;
}

std::shared_ptr<CustomInput> TouchManager::InputOfTouch() const {
    auto input = std::make_shared<CustomInput>();
    input->Time = Now();
    std::optional<engine::Touch> touch = CurrentTouch();
    // Without a touch the sample carries only its time and no flags; OnFrame turns it into a
    // release if a stroke was under way.
    if (!touch) return input;
    input->ScreenPosition = glm::vec3(touch->position, 0.0f);
    input->DeltaPosition = glm::vec3(touch->deltaPosition, 0.0f);
    input->TouchId = touch->fingerId;
    input->Events = EventsOf(false, touch->fingerId);
    if (lastInput) input->DeltaTime = input->Time - lastInput->Time;
    switch (touch->phase) {
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Stationary:
            input->IsDrag = true;
            break;
        case engine::TouchPhase::Ended:
        case engine::TouchPhase::Canceled:
            input->IsUp = true;
            break;
        case engine::TouchPhase::Began:
            input->IsDown = true;
            break;
    }
    return input;
}

// The mouse reports no delta here, so movement is taken from the last sample. Press is tested
// before release: a click that starts and ends within one frame reads as a press, and OnFrame
// supplies the release on the next.
std::shared_ptr<CustomInput> TouchManager::InputOfMouse() const {
    const engine::Input& raw = gameObject().world().input();
    auto input = std::make_shared<CustomInput>();
    input->ScreenPosition = glm::vec3(raw.mousePosition(), 0.0f);
    input->Time = Now();
    if (lastInput) {
        input->DeltaPosition = input->ScreenPosition - lastInput->ScreenPosition;
        input->DeltaTime = input->Time - lastInput->Time;
    }
    if (raw.GetMouseButtonDown()) {
        // The way the pointer travelled before the press is not part of the stroke.
        input->DeltaPosition = glm::vec3(0.0f);
        input->IsDown = true;
    } else if (raw.GetMouseButtonUp()) {
        input->IsUp = true;
    } else if (raw.GetMouseButton()) {
        input->IsDrag = true;
    }
    // A hovering mouse gets no events, since no stroke would use them.
    if (input->IsDown || input->IsUp || input->IsDrag) input->Events = EventsOf(true, 0);
    return input;
}

void TouchManager::OnTouchStart(const std::shared_ptr<CustomInput>& input) { Raise(TouchStart, input); }
void TouchManager::OnTouchEnd(const std::shared_ptr<CustomInput>& input) { Raise(TouchEnd, input); }
void TouchManager::OnDrag(const std::shared_ptr<CustomInput>& input) { Raise(Drag, input); }
void TouchManager::OnFlickStart(const FlickEventArgs& e) { FlickStart.Raise(gameObject(), e); }
void TouchManager::OnFlickComplete(const FlickEventArgs& e) { FlickComplete.Raise(gameObject(), e); }

void TouchManager::OnCreate() {
    engine::World& world = gameObject().world();
    // A later scene's manager gives way to the one already running; its object stays.
    if (Instance() != this) {
        // The return below matters: DontDestroyOnLoad must not reach the duplicate's object, or it
        // would outlive its scene.
        world.Destroy(*this);
        return;
    }
    world.DontDestroyOnLoad(gameObject());
}

// The order of the list is the order of reports within a frame: on a release, TouchEnd is raised
// before FlickComplete.
void TouchManager::OnStart() {
    AppendDetector(Detectors, GetComponent<TouchDetector>());
    AppendDetector(Detectors, GetComponent<DragDetector>());
    AppendDetector(Detectors, GetComponent<FlickDetector>());
}

void TouchManager::OnFrame() {
    std::shared_ptr<CustomInput> input = IsTouchPlatform() ? InputOfTouch() : InputOfMouse();
    auto* ui = gameObject().world().FindService<engine::Ui>();
    // Taken from the last sample after its correction. A press the UI held left no flags, so it
    // does not count as a stroke, whereas a stroke begun outside the UI carries on when the UI
    // takes hold of the pointer.
    const bool underWay = lastInput && (lastInput->IsDown || lastInput->IsDrag);
    if (ui && ui->holdsPointer() && !underWay) {
        // A press on a button is the button's, from its start to its release.
        input->IsDown = input->IsUp = input->IsDrag = false;
    } else if (underWay && !input->IsDown && !input->IsDrag && !input->IsUp) {
        // The pointer went away unreleased (an overlay took it, or it was let go while the game stood
        // still): the touch ends where it was last seen.
        input->ScreenPosition = lastInput->ScreenPosition;
        // A stroke last seen at (300, 200) ends there with no movement. The sample has no events
        // but keeps this frame's time, so FlickDetector follows it as a single point and counts
        // the time since the last movement as rest.
        input->DeltaPosition = glm::vec3(0.0f);
        input->TouchId = lastInput->TouchId;
        input->IsUp = true;
    }
    // A throwing listener ends the step here: later detectors miss the sample and lastInput stays.
    for (const auto& detector : Detectors) {
        if (detector) detector->Enqueue(input);
    }
    // Set last, so that detectors and listeners still find the previous sample here. A release
    // stored now makes underWay false next frame, which keeps a vanished pointer from being
    // released twice.
    lastInput = input;
}

void TouchManager::OnOverlay() {
    if (!DebugMode) return;
    // Before the first frame the default values are shown. The leveling values and MovedDistance
    // are those FlickDetector wrote back into the sample.
    const CustomInput shown = lastInput ? *lastInput : CustomInput{};
    const std::array<std::string, 15> lines = {
        fmt::format("ScreenPosition : X:{0} Y:{1}", FormatNumber(shown.ScreenPosition.x, "0"),
                    FormatNumber(shown.ScreenPosition.y, "0")),
        fmt::format("DeltaPosition : X:{0} Y:{1}", FormatNumber(shown.DeltaPosition.x, "0"),
                    FormatNumber(shown.DeltaPosition.y, "0")),
        fmt::format("DeltaTime : {0}sec", FormatNumber(shown.DeltaTime, "0.000")),
        fmt::format("Time : {0}sec", FormatNumber(shown.Time, "0.000")),
        fmt::format("IsDown : {0}", FormatBool(shown.IsDown)),
        fmt::format("IsUp : {0}", FormatBool(shown.IsUp)),
        fmt::format("IsDrag : {0}", FormatBool(shown.IsDrag)),
        fmt::format("IsFlicking : {0}", FormatBool(shown.IsFlicking)),
        fmt::format("TouchID : {0}", shown.TouchId),
        "",
        fmt::format("LevelingTime : {0}sec", FormatNumber(shown.LevelingTime, "0.000")),
        fmt::format("MovedDistance : {0}", FormatGeneral(glm::length(shown.MovedDistance))),
        "Speed : " + VectorText(shown.SpeedVector()),
        "LevelingOriginSpeed : " + VectorText(shown.LevelingOriginSpeedVector),
        "Acceleration : " + VectorText(shown.AccelerationVector()),
    };
    // Rows are 20 units high and start at y 20, so the fifteenth lies at 300.
    for (size_t i = 0; i < lines.size(); ++i) {
        engine::DebugOverlay::Box(20.0f, 20.0f + 20.0f * static_cast<float>(i), 400.0f, 20.0f, lines[i]);
    }
}

void TouchManager::Raise(const Event<CustomInputEventArgs>& event,
                         const std::shared_ptr<CustomInput>& input) {
    // No argument is made for an event nobody listens to.
    if (!event.HasListeners()) return;
    event.Raise(gameObject(), CustomInputEventArgs(input));
}

// The order of the events is kept, because FlickDetector takes the last one as the newest. The
// mouse flag keeps mouse events apart from those of a finger with id 0.
std::vector<engine::PointerEvent> TouchManager::EventsOf(bool mouse, int fingerId) const {
    std::vector<engine::PointerEvent> events;
    for (const engine::PointerEvent& e : gameObject().world().input().pointerEvents()) {
        if (e.mouse == mouse && e.fingerId == fingerId) events.push_back(e);
    }
    return events;
}

// A release made by OnFrame carries this time and is compared with event times, so both must come
// from the same clock.
float TouchManager::Now() const { return static_cast<float>(gameObject().world().time()); }
