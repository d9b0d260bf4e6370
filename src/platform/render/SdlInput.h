#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/Window.h"

namespace engine {

// Turns SDL's events into the world's input: the mouse as the pointer, fingers as touches, the game's keys.
// SDL places y at the top; the game's pixels start at the lower-left with y up.
class SdlInput {
public:
    explicit SdlInput(const Window& window) : window_(window) {}

    // Takes every waiting event; closing the window asks the world to quit.
    void Pump(World& world);

private:
    void Handle(const SDL_Event& event, World& world);
    glm::vec2 FromWindow(int x, int y) const;
    glm::vec2 FromFinger(float x, float y) const;
    // Touches get the lowest id not in use, as on a phone.
    int FingerSlot(SDL_FingerID finger, bool claim);

    const Window& window_;
    std::vector<std::optional<SDL_FingerID>> fingers_;
};

}  // namespace engine
