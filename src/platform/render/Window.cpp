/*
 * Opens an SDL window with an OpenGL context and passes presenting, sizes, full screen and the
 * icon on to SDL. The constructor goes from video to window to context, and turns vsync on last
 * because that needs a current context. When the window or context cannot be made, it takes down
 * the window and video already started before throwing, as no destructor runs then.
 */
#include "platform/render/Window.h"

#include <stb_image.h>

#include <memory>
#include <stdexcept>

#include "platform/core/Log.h"

namespace engine {
namespace {

std::runtime_error SdlFailure(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError());
}

}  // namespace

Window::Window(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw SdlFailure("cannot start SDL video");
    // Without a controller subsystem the game still plays; plugged-in controllers are then not seen.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        Log::Warning(std::string("no game controllers: ") + SDL_GetError());
#ifdef __EMSCRIPTEN__
    // WebGL 2.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    // SDL reads these attributes when it makes the window and context, so they are set beforehand.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Not multisampled: the scene renderer smooths the 3D scene's edges in a framebuffer of its own.
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        // The reason is read before the clean-up, whose SDL calls could replace the last error.
        auto failure = SdlFailure("cannot open a window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw failure;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        auto failure = SdlFailure("cannot create an OpenGL 3.3 core context");
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw failure;
    }
    // Where the driver has no vsync this fails quietly and the frame pacer alone holds the rate.
    vsync_ = SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
}

int Window::VsyncRate() const {
    SDL_DisplayMode mode;
    // The mode is filled in only when the query succeeds, so a failure returns before it is read.
    if (!vsync_ || SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
    return mode.refresh_rate;
}

Window::~Window() {
    // The reverse of the order they were made in: the context needs its window, and the window
    // needs video.
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::drawableSize() const {
    glm::ivec2 size;
    SDL_GL_GetDrawableSize(window_, &size.x, &size.y);
    return size;
}

glm::ivec2 Window::windowSize() const {
    glm::ivec2 size;
    SDL_GetWindowSize(window_, &size.x, &size.y);
    return size;
}

void Window::Present() { SDL_GL_SwapWindow(window_); }

void Window::SetFullscreen(bool on) {
    // A failed change is only logged, and the game goes on.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::Warning(std::string("cannot change to or from full screen: ") + SDL_GetError());
}

bool Window::SetIcon(const std::string& pngFile) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // Asking for 4 channels gives RGBA whatever the file holds, which the row length and pixel
    // format below rely on. The pointer frees the pixels on each way out.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load(pngFile.c_str(), &width, &height, &channels, 4), stbi_image_free);
    if (!pixels) return false;
    // The surface borrows the pixels instead of copying them, so they must outlive it. A row takes
    // four bytes per pixel: 256 for an icon 64 wide.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.get(), width, height, 32, width * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (!icon) return false;
    SDL_SetWindowIcon(window_, icon);
    // SDL has made its own copy of the icon by now, so the surface can go.
    SDL_FreeSurface(icon);
    return true;
}

}  // namespace engine
