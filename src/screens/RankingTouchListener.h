#pragma once

#include "input/CustomInputEventArgs.h"
#include "input/FlickEventArgs.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// Scrolls the records list: a drag moves the panel up and down at twice the finger's movement, the mouse
// wheel by a row's height a notch.
class RankingTouchListener : public engine::Component {
    ENGINE_COMPONENT(RankingTouchListener)
  public:
    // The list panel; while unset, drags do nothing.
    engine::Ref<engine::GameObject> panel;

    void OnEnable() override;
    void OnFrame() override;
    void OnDisable() override;

    void OnSwipe(engine::GameObject& sender, const CustomInputEventArgs& e);
    void OnTouchStart(engine::GameObject& sender, const CustomInputEventArgs& e);
    void OnTouchEnd(engine::GameObject& sender, const CustomInputEventArgs& e);
    void OnFlickStart(engine::GameObject& sender, const FlickEventArgs& e);
    void OnFlickComplete(engine::GameObject& sender, const FlickEventArgs& e);

  private:
    void Scroll(float by);
};
