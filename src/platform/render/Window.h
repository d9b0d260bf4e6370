#pragma once

#include <SDL.h>

#include <glm/vec2.hpp>
#include <string>

namespace engine {

// A resizable SDL window with an OpenGL 3.3 core context, current on this thread for the window's life.
class Window {
  public:
    // Throws with SDL's reason when the window or the context cannot be made.
    Window(const std::string& title, int width, int height);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // The pixels the game draws to; larger than the window's size on high-density screens.
    glm::ivec2 drawableSize() const;
    glm::ivec2 windowSize() const;
    void Present();
    // Desktop full screen at the display's own size, or the window again.
    void SetFullscreen(bool on);
    // Shows a PNG as the window's icon; false when the file cannot be read.
    bool SetIcon(const std::string& pngFile);
    // The display's refresh rate when presenting waits for it, else 0 (no vsync, or a rate nobody reports).
    int VsyncRate() const;

  private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool vsync_ = false;
};

}  // namespace engine
