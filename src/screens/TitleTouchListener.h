#pragma once

#include "input/CustomInputEventArgs.h"
#include "input/FlickEventArgs.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/physics/RigidBody.h"

// Spins the title ball: once at the start, and about the axis a flick points to while the listener is
// enabled.
class TitleTouchListener : public engine::Component {
    ENGINE_COMPONENT(TitleTouchListener)
  private:
    static constexpr float ADD_POWER = 35.0f;
    static constexpr float ADD_POWER_FIRST = 25.0f;
    engine::Ref<engine::RigidBody> rb;

  public:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;

    void OnTouchStart(engine::GameObject& sender, const CustomInputEventArgs& e);
    void OnTouchEnd(engine::GameObject& sender, const CustomInputEventArgs& e);
    void OnSwipe(engine::GameObject& sender, const CustomInputEventArgs& e);
    void OnFlickStart(engine::GameObject& sender, const FlickEventArgs& e);
    void OnFlickComplete(engine::GameObject& sender, const FlickEventArgs& e);
};
