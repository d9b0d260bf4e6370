#pragma once

#include <cstdint>
#include <glm/vec3.hpp>

// One pointer sample, shared by reference: the touch manager makes one per frame, the flick detector keeps
// recent ones in its window and event arguments point to them. The last four fields are the flick detector's.
struct CustomInput {
    glm::vec3 ScreenPosition{0.0f};
    glm::vec3 DeltaPosition{0.0f};
    float DeltaTime = 0.0f;
    float Time = 0.0f;
    bool IsDown = false;
    bool IsUp = false;
    bool IsDrag = false;
    int32_t TouchId = 0;
    bool IsFlicking = false;
    float LevelingTime = 0.0f;
    glm::vec3 MovedDistance{0.0f};
    glm::vec3 LevelingOriginSpeedVector{0.0f};

    // Zero while the measured time is below 0.0001 s.
    glm::vec3 SpeedVector() const;
    glm::vec3 AccelerationVector() const;
};
