#pragma once

#include <glm/vec3.hpp>
#include <optional>
#include <vector>

#include "platform/core/World.h"

// The way through the course as the pilot reads it from the scene: the middle line from one checkpoint pad
// over the next segment's floor to the next pad, with where the floor narrows, turns, climbs or breaks off.
struct RoutePoint {
    glm::vec3 position{0.0f};
    float width = 3.0f;       // of the floor leading to this point
    bool gapBefore = false;   // the floor leading here starts after a gap
    glm::vec3 takeOff{0.0f};  // where the gap starts (the edge of the pad before it)
    float gapLength = 0.0f;
    float rise = 0.0f;
};

class CourseRoute {
  public:
    // The route from checkpoint `from` over the following `count` checkpoints (fewer at the goal).
    static std::vector<RoutePoint> Read(engine::World& world, int from, int count);
};
