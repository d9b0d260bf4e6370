#pragma once

#include <vector>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshCache.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ShaderProgram.h"

namespace engine {

// Draws the 3D scene: every enabled camera by depth, each showing the mesh renderers on its layers, lit by
// one directional light. Needs the window's OpenGL context to be current for its whole life.
class SceneRenderer {
  public:
    SceneRenderer();

    // Draws into the current framebuffer of `width` × `height` pixels.
    void Render(World& world, int width, int height);

  private:
    struct Lighting {
        glm::vec3 towardsLight;
        glm::vec3 color;
        float ambient;
    };

    static Lighting SceneLighting(World& world);
    void DrawCamera(const Camera& camera, const std::vector<MeshRenderer*>& renderers,
                    const Lighting& lighting, int width, int height);

    ShaderProgram program_;
    MeshCache meshes_;
    GLint model_;
    GLint viewProjection_;
    GLint normalMatrix_;
    GLint color_;
    GLint towardsLight_;
    GLint lightColor_;
    GLint ambient_;
};

}  // namespace engine
