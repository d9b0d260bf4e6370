/*
 * Averages over the measured time: 50 units in 0.1 s give speed 500; acceleration is the change
 * from the origin speed over that time.
 */
#include "input/CustomInput.h"

namespace {

constexpr float kMinLevelingTime = 0.0001f;

}  // namespace

glm::vec3 CustomInput::SpeedVector() const {
    if (LevelingTime < kMinLevelingTime) return glm::vec3(0.0f);
    return MovedDistance / LevelingTime;
}

glm::vec3 CustomInput::AccelerationVector() const {
    if (LevelingTime < kMinLevelingTime) return glm::vec3(0.0f);
    return (SpeedVector() - LevelingOriginSpeedVector) / LevelingTime;
}
