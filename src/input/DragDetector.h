#pragma once

#include "input/IGestureDetector.h"
#include "platform/core/Component.h"

// Forwards held-pointer samples to the touch manager.
class DragDetector : public engine::Component, public IGestureDetector {
    ENGINE_COMPONENT(DragDetector)
  public:
    void Enqueue(const std::shared_ptr<CustomInput>& currentInput) override;
};
