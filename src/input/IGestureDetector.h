#pragma once

#include <memory>

#include "input/CustomInput.h"

// Receives every pointer sample the touch manager builds, once per frame, and reports through the manager.
class IGestureDetector {
  public:
    virtual ~IGestureDetector() = default;
    virtual void Enqueue(const std::shared_ptr<CustomInput>& currentInput) = 0;
};
