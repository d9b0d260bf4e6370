#pragma once

#include <SDL.h>

#include <glm/vec2.hpp>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/World.h"

namespace engine {

// Turns SDL's events into the world's input: the mouse as the pointer, fingers as touches, the game's keys,
// game controllers (opened as they are plugged in), and the window losing focus. Each pointer event keeps its
// age, so that gestures are judged by when they happened rather than by the frame that saw them; in the
// browser touches come from the page, whose events keep their own times.
// SDL places y at the top; the game's pixels start at the lower-left with y up.
class SdlInput {
  public:
    SdlInput() = default;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;
    ~SdlInput();

    // Takes every waiting event; closing the window asks the world to quit. Mouse events come in window
    // coordinates, which are smaller than the drawable pixels on high-density screens.
    void Pump(World& world, glm::ivec2 windowSize, glm::ivec2 drawableSize);

  private:
    // `age`: seconds between the platform's event and this frame's sampling.
    void Handle(const SDL_Event& event, World& world, double age);
    void Finger(Uint32 type, SDL_FingerID finger, glm::vec2 position, Input& input, double age);
    glm::vec2 FromWindow(int x, int y) const;
    glm::vec2 FromFinger(float x, float y) const;
    // Touches get the lowest id not in use, as on a phone.
    int FingerSlot(SDL_FingerID finger, bool claim);
    void Controller(const SDL_Event& event, Input& input);

    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    glm::vec2 stick_{0.0f};

    glm::vec2 windowSize_{1.0f};
    glm::vec2 drawableSize_{1.0f};
    std::vector<std::optional<SDL_FingerID>> fingers_;
};

}  // namespace engine
