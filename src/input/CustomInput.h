#pragma once

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/input/Input.h"

// One pointer sample, shared by reference: the touch manager makes one per frame, the flick detector keeps
// recent ones in its window and event arguments point to them. The last four fields are the flick detector's.
// `Events` holds what the platform delivered for the followed pointer since the last sample, each with its
// own time: the flick detector judges strokes from those.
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
    std::vector<engine::PointerEvent> Events;

    // Zero while the measured time is below 0.0001 s.
    glm::vec3 SpeedVector() const;
    glm::vec3 AccelerationVector() const;
};
