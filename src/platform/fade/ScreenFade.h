#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/ServiceOrder.h"
#include "platform/core/Subsystem.h"

namespace engine {

class World;

// A full-screen overlay that fades from transparent towards a colour, then calls back once. Its clock counts
// the frame times from the frame of the request, including that frame when the request came before the fade
// advanced, and runs on while the game's clock is held (leaving a paused course). A new request replaces the
// running one, callback included, and its delay counts from the new request. Once there, the overlay stays at
// its colour until the scene goes; nothing of it survives a scene load.
class ScreenFade : public Subsystem {
  public:
    static constexpr int kOrder = kOrderFade;
    explicit ScreenFade(World& world) : world_(world) {}

    void FadeTo(const glm::vec4& color, float duration, float delay, std::function<void()> done);
    // Takes the overlay away at once; a pending callback never runs.
    void Clear();

    bool isRunning() const { return running_; }
    // The overlay to draw over everything: the target colour with its alpha scaled by the progress.
    glm::vec4 overlay() const { return glm::vec4(glm::vec3(color_), color_.a * progress_); }
    float alpha() const { return overlay().a; }

    void LateFrame(float deltaTime) override;
    void SceneUnloading() override { Clear(); }

  private:
    World& world_;
    glm::vec4 color_{0.0f};
    float duration_ = 0.0f;
    float delay_ = 0.0f;
    double elapsed_ = 0.0;
    float progress_ = 0.0f;
    bool running_ = false;
    std::function<void()> done_;
};

}  // namespace engine
