#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/MeshRenderer.h"
#include "platform/render/ShaderProgram.h"

namespace engine {

// What every surface of one camera's pass is lit and fogged with.
struct SurfaceLight {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 eye{0.0f};
    glm::vec3 towardsLight{0.0f, 1.0f, 0.0f};
    glm::vec3 color{1.0f};
    float ambient = 0.0f;
    // The blob's caster: centre and radius, radius 0 for none; and its sideways slant per metre of height.
    glm::vec4 shadow{0.0f};
    glm::vec2 shadowSlant{0.0f};
    glm::vec3 fogColor{0.0f};
    // Where fog starts and 1 / its depth; 0 depth: no fog.
    glm::vec2 fog{0.0f};
    // The width of a pixel one metre in front of the camera.
    float pixelAtOneMetre = 0.0f;
};

// The scene's surface shading in one of two forms that look the same: meshes drawn as they are, or
// spheres drawn as camera-facing quads that find the sphere in each pixel. A sphere then costs two
// triangles whatever its size on screen, and its outline is smoothed by the coverage it writes (as
// samples of a multisampled target, or by rounding where there is none).
class SurfaceProgram {
  public:
    enum class Form { Mesh, Sphere };

    explicit SurfaceProgram(Form form);

    // Makes this the current program with the pass's light.
    void Use(const SurfaceLight& light) const;
    void SetPattern(SurfacePattern pattern) const;
    // Sphere form: the sphere's radius in its mesh's units.
    void SetRadius(float radius) const;

  private:
    ShaderProgram program_;
    GLint viewProjection_;
    GLint pattern_;
    GLint towardsLight_;
    GLint lightColor_;
    GLint ambient_;
    GLint eye_;
    GLint fogColor_;
    GLint fog_;
    GLint shadow_;
    GLint shadowSlant_;
    GLint radius_;
    GLint pixel_;
};

}  // namespace engine
