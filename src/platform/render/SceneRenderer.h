#pragma once

#include <vector>

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/InstanceBuffer.h"
#include "platform/render/Interpolation.h"
#include "platform/render/MeshCache.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneTarget.h"
#include "platform/render/SkyRenderer.h"
#include "platform/render/SurfaceProgram.h"

namespace engine {

// Draws the 3D scene: every enabled camera by depth, each showing the mesh renderers on its layers that
// can be in its view, lit by one directional light, with the scene's blob shadow and the camera's
// atmosphere, moving bodies and follow cameras between their last two physics poses. Copies of one mesh with
// one pattern go in one instanced call, and spheres as quads in one call for each radius and pattern. Needs
// the window's OpenGL context to be current for its whole life.
class SceneRenderer {
  public:
    SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;
    ~SceneRenderer();

    // Draws into the window's framebuffer of that many pixels: through a multisampled one while
    // multisampling is wanted and the GL has it, or at a share of the window's size, stretched over it.
    void Render(World& world, int windowWidth, int windowHeight);
    void setMultisampling(bool on) { multisample_ = on; }
    // The share of the window's width and height that the scene is drawn at, up to 1.
    void setScale(float share) { scale_ = share; }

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
        // Empty for a sphere, drawn as a quad from its radius in its mesh's units.
        const MeshCache::Buffers* buffers;
        float radius;
        size_t item;
    };

    static Lighting SceneLighting(World& world);
    Shadow SceneShadow(World& world) const;
    void DrawCamera(const Camera& camera, const Lighting& lighting, const Shadow& shadow, int width,
                    int height);

    // This frame's poses of what moves in physics steps.
    const Interpolation* interpolation_ = nullptr;
    SurfaceProgram meshProgram_;
    SurfaceProgram sphereProgram_;
    SceneTarget target_;
    bool multisample_ = true;
    float scale_ = 1.0f;
    // This frame's target, or the window's plain framebuffer.
    bool multisampled_ = false;
    // The spheres' quads are made from the vertex number: an array with no vertex buffers.
    GLuint sphereArray_ = 0;
    SkyRenderer sky_;
    MeshCache meshes_;
    InstanceBuffer instances_;
    std::vector<Item> items_;
    std::vector<Draw> draws_;
    std::vector<MeshInstance> batch_;
};

}  // namespace engine
