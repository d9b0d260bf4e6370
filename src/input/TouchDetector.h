#pragma once

#include "input/IGestureDetector.h"
#include "platform/core/Component.h"

// Forwards presses and releases to the touch manager.
class TouchDetector : public engine::Component, public IGestureDetector {
    ENGINE_COMPONENT(TouchDetector)
  public:
    void Enqueue(const std::shared_ptr<CustomInput>& currentInput) override;
};
