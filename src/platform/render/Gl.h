#pragma once

// The one place that picks the GL API: desktop OpenGL through libepoxy, or OpenGL ES 3 (WebGL 2) in the
// browser. Shaders are written once, without a version line; the platform's comes first.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
inline constexpr const char* kGlslVersion = "#version 300 es";
// The window's colour buffer, as the framebuffer queries name it.
inline constexpr GLenum kWindowColourBuffer = GL_BACK;
#else
inline constexpr const char* kGlslVersion = "#version 330 core";
inline constexpr GLenum kWindowColourBuffer = GL_BACK_LEFT;
#endif

}  // namespace engine
