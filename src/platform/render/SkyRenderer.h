#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/render/Atmosphere.h"
#include "platform/render/Gl.h"
#include "platform/render/ShaderProgram.h"

namespace engine {

// Paints a camera's viewport with its atmosphere's sky: the colour of each pixel follows how far above the
// horizon the view ray through it points, so the horizon stays put as the camera turns.
class SkyRenderer {
  public:
    SkyRenderer();
    SkyRenderer(const SkyRenderer&) = delete;
    SkyRenderer& operator=(const SkyRenderer&) = delete;
    ~SkyRenderer();

    // Into the current viewport, behind everything drawn after it.
    void Draw(const glm::mat4& viewProjection, const glm::vec3& eye, const Atmosphere& atmosphere);

  private:
    ShaderProgram program_;
    GLuint emptyArray_ = 0;
    GLint inverseViewProjection_;
    GLint eye_;
    GLint zenith_;
    GLint horizon_;
};

}  // namespace engine
