/*
 * Hands a pointer sample to listeners by shared ownership, so the sample lives at least as long as
 * the argument.
 */
#pragma once

#include <memory>

#include "input/CustomInput.h"
#include "input/EventArgs.h"

// The argument of TouchStart, TouchEnd and Drag.
class CustomInputEventArgs : public EventArgs {
  public:
    explicit CustomInputEventArgs(std::shared_ptr<CustomInput> input) : input_(std::move(input)) {}

    const std::shared_ptr<CustomInput>& Input() const { return input_; }

  private:
    std::shared_ptr<CustomInput> input_;
};
