#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "input/CustomInput.h"
#include "input/CustomInputEventArgs.h"
#include "input/Event.h"
#include "input/FlickEventArgs.h"
#include "input/IGestureDetector.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/Input.h"

// The single source of pointer input: once per frame it turns the touch screen (or the mouse) into one
// sample, hands it to its detectors and republishes what they report. One instance lives for the whole run.
class TouchManager : public engine::Component {
    ENGINE_COMPONENT(TouchManager)
  public:
    Event<CustomInputEventArgs> TouchStart;
    Event<CustomInputEventArgs> TouchEnd;
    Event<CustomInputEventArgs> Drag;
    Event<FlickEventArgs> FlickComplete;
    Event<FlickEventArgs> FlickStart;

  private:
    static engine::Ref<TouchManager> instance;

  public:
    // The touch, drag and flick detectors of this object, in that order; filled before the first frame.
    std::vector<engine::Ref<IGestureDetector>> Detectors;
    std::shared_ptr<CustomInput> lastInput;
    bool DebugMode = false;

    // Null, after logging a warning, while no manager is loaded.
    static TouchManager* Instance();
    static bool IsTouchPlatform();
    std::optional<engine::Touch> CurrentTouch() const;
    std::shared_ptr<CustomInput> InputOfTouch() const;
    std::shared_ptr<CustomInput> InputOfMouse() const;

    void OnTouchStart(const std::shared_ptr<CustomInput>& input);
    void OnTouchEnd(const std::shared_ptr<CustomInput>& input);
    void OnDrag(const std::shared_ptr<CustomInput>& input);
    void OnFlickStart(const FlickEventArgs& e);
    void OnFlickComplete(const FlickEventArgs& e);

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnOverlay() override;

  private:
    void Raise(const Event<CustomInputEventArgs>& event, const std::shared_ptr<CustomInput>& input);
    float Now() const;
    // This frame's events of the mouse or of one finger.
    std::vector<engine::PointerEvent> EventsOf(bool mouse, int fingerId) const;
};
