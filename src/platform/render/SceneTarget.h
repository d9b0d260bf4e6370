#pragma once

#include "platform/render/Gl.h"

namespace engine {

// A colour and depth buffer that the 3D scene is drawn into and then copied into the window's own: either
// multisampled at the window's size (the edges as smooth as a multisampled window's, while the UI above is
// drawn once a pixel and the software renderer keeps no multisampled copies of the window's buffers), or
// plain at a size of its own, stretched over the window.
class SceneTarget {
  public:
    SceneTarget() = default;
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;
    ~SceneTarget();

    // Binds the target for drawing at this size and kind, made again when either changes; false where the
    // GL cannot make it, and then the window's framebuffer stays bound.
    bool Bind(int width, int height, bool multisampled);
    // Copies what was drawn over the window's framebuffer of that size, which is bound after.
    void Resolve(int windowWidth, int windowHeight) const;
    // Gives back the buffers; a later Bind makes them again.
    void Release() { Free(); }

  private:
    bool Make(int width, int height, bool multisampled);
    void Free();

    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool multisampled_ = false;
    bool noMultisampling_ = false;
};

}  // namespace engine
