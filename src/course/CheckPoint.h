#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"

// A checkpoint of the course, and the run state that travels with the checkpoints across scenes.
class CheckPoint : public engine::Component {
    ENGINE_COMPONENT(CheckPoint)
  public:
    // The checkpoint the next run of the course starts from.
    static int32_t START_CHECK_POINT_ID;
    // The checkpoint the current run is at.
    static int32_t PATH_CHECK_POINT_ID;
    // The goal's number: checkpoints run from 1 to NUMBER.
    static constexpr int32_t NUMBER = 26;
    // Checkpoint n is the scene object GOAL_NAME + n.
    static const std::string GOAL_NAME;
};
