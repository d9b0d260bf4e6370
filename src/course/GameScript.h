#pragma once

#include "platform/core/Component.h"

// The course scene's director.
class GameScript : public engine::Component {
    ENGINE_COMPONENT(GameScript)
  public:
    // Play is allowed: the start countdown has ended. Stays set after a run until the next course start-up.
    static bool isStartCountDownFinish;
};
