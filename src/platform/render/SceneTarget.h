#pragma once

#include "platform/render/Gl.h"

namespace engine {

// A multisampled colour and depth buffer the size of the window that the 3D scene is drawn into and then
// resolved into the window's own. The edges are as smooth as a multisampled window's, the UI above is
// drawn once a pixel, and the software renderer keeps no multisampled copies of the window's buffers
// (they cost twice these buffers).
class SceneTarget {
  public:
    SceneTarget() = default;
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;
    ~SceneTarget();

    // Binds the target for drawing at this size, made again when the size changes; false where the GL
    // cannot multisample, and then the window's framebuffer stays bound.
    bool Bind(int width, int height);
    // Copies what was drawn into the window's framebuffer, which is bound after.
    void Resolve() const;
    // Gives back the buffers; a later Bind makes them again.
    void Release() { Free(); }

  private:
    bool Make(int width, int height);
    void Free();

    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool unavailable_ = false;
};

}  // namespace engine
