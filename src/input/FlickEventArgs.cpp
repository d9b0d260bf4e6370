/*
 * Derives distance, time, speed and direction from the two samples of a flick. Nothing is cached,
 * so a sample changed after the event was raised changes the results too.
 */
#include "input/FlickEventArgs.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace {

constexpr float kMinElapsedTime = 0.0001f;

}  // namespace

glm::vec3 FlickEventArgs::MovedDistance() const {
    return endInput_->ScreenPosition - startInput_->ScreenPosition;
}

float FlickEventArgs::ElapsedTime() const { return endInput_->Time - startInput_->Time; }

float FlickEventArgs::Speed() const {
    float elapsed = ElapsedTime();
    // Samples out of time order give a negative time and so also read as 0.
    if (elapsed < kMinElapsedTime) return 0.0f;
    return glm::length(MovedDistance()) / elapsed;
}

FlickEventArgs::Direction4 FlickEventArgs::Direction() const {
    glm::vec3 moved = MovedDistance();
    return VectorDirection4(moved.x, moved.y);
}

float FlickEventArgs::Acceleration() const {
    float elapsed = ElapsedTime();
    if (elapsed < kMinElapsedTime) return 0.0f;
    return glm::length(endInput_->AccelerationVector() - startInput_->AccelerationVector()) / elapsed;
}

// The vertical tests come first and include equality, so (3, 3) is Up and (3, -3) is Down, while
// (-5, 2) is Left. Zero must be caught before them, or it would pass as Up.
FlickEventArgs::Direction4 FlickEventArgs::VectorDirection4(float x, float y) {
    if (x == 0 && y == 0) return Direction4::None;
    if (std::abs(x) <= y) return Direction4::Up;
    if (y <= -std::abs(x)) return Direction4::Down;
    if (x < -std::abs(y)) return Direction4::Left;
    if (x > std::abs(y)) return Direction4::Right;
    // Only a NaN argument gets here.
    return Direction4::None;
}

// A value outside the enum also reads "None".
std::string_view ToString(FlickEventArgs::Direction4 direction) {
    switch (direction) {
        case FlickEventArgs::Direction4::Up:
            return "Up";
        case FlickEventArgs::Direction4::Left:
            return "Left";
        case FlickEventArgs::Direction4::Down:
            return "Down";
        case FlickEventArgs::Direction4::Right:
            return "Right";
        case FlickEventArgs::Direction4::None:
            break;
    }
    return "None";
}
