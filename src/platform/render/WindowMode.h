#pragma once

#include <functional>

#include "platform/core/ServiceOrder.h"
#include "platform/core/Subsystem.h"

namespace engine {

class World;

// Whether the game fills the screen. The windowed driver applies a change; headless it is only kept.
class WindowMode : public Subsystem {
  public:
    static constexpr int kOrder = kOrderRender;
    explicit WindowMode(World&) {}

    void SetFullscreen(bool on) {
        fullscreen_ = on;
        if (apply) apply(on);
    }
    bool fullscreen() const { return fullscreen_; }
    std::function<void(bool)> apply;

  private:
    bool fullscreen_ = false;
};

}  // namespace engine
