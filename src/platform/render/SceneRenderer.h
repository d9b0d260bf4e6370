#pragma once

#include <vector>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/InstanceBuffer.h"
#include "platform/render/MeshCache.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ShaderProgram.h"
#include "platform/render/SkyRenderer.h"

namespace engine {

// Draws the 3D scene: every enabled camera by depth, each showing the mesh renderers on its layers that
// can be in its view, lit by one directional light, with the scene's blob shadow and the camera's
// atmosphere. Copies of one mesh with one pattern go in one instanced call. Needs the window's OpenGL
// context to be current for its whole life.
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
    // The caster's centre and radius; radius 0 when nothing casts.
    struct Shadow {
        const GameObject* caster = nullptr;
        glm::vec4 sphere{0.0f};
    };
    // A renderer's share of the frame, worked out once for every camera.
    struct Item {
        const MeshRenderer* renderer;
        const std::shared_ptr<const Mesh>* mesh;
        MeshInstance instance;
    };
    struct Draw {
        SurfacePattern pattern;
        const MeshCache::Buffers* buffers;
        size_t item;
    };

    static Lighting SceneLighting(World& world);
    static Shadow SceneShadow(World& world);
    void DrawCamera(const Camera& camera, const Lighting& lighting, const Shadow& shadow, int width,
                    int height);

    ShaderProgram program_;
    SkyRenderer sky_;
    MeshCache meshes_;
    InstanceBuffer instances_;
    std::vector<Item> items_;
    std::vector<Draw> draws_;
    std::vector<MeshInstance> batch_;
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
};

}  // namespace engine
