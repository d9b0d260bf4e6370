#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <string_view>

#include "input/CustomInput.h"
#include "input/EventArgs.h"

// The argument of FlickStart and FlickComplete: two samples and the measures between them, computed on each
// read.
class FlickEventArgs : public EventArgs {
  public:
    enum class Direction4 : int32_t { None = -1, Up = 0, Left = 1, Down = 2, Right = 3 };

    FlickEventArgs(std::shared_ptr<CustomInput> startInput, std::shared_ptr<CustomInput> endInput)
        : startInput_(std::move(startInput)), endInput_(std::move(endInput)) {}

    const std::shared_ptr<CustomInput>& StartInput() const { return startInput_; }
    const std::shared_ptr<CustomInput>& EndInput() const { return endInput_; }

    glm::vec3 MovedDistance() const;
    float ElapsedTime() const;
    // Speed and Acceleration are 0 when the samples are less than 0.0001 s apart.
    float Speed() const;
    Direction4 Direction() const;
    float Acceleration() const;

    // Diagonals go to Up or Down; screen y grows upward.
    static Direction4 VectorDirection4(float x, float y);

  private:
    std::shared_ptr<CustomInput> startInput_;
    std::shared_ptr<CustomInput> endInput_;
};

// "None", "Up", "Left", "Down" or "Right": listeners log these and the ball controller compares them.
std::string_view ToString(FlickEventArgs::Direction4 direction);
