#pragma once

#include <string>

#include "platform/core/Component.h"

// Starts the scene's music; a piece that is already set goes on without a restart.
class AudioStartScript : public engine::Component {
    ENGINE_COMPONENT(AudioStartScript)
  public:
    std::string bgm = "bgm";

    void OnStart() override;
};
