/*
 * Draws a frame in stages: choose a framebuffer, gather the drawable items once, draw them for
 * each camera, then bring the picture to the window. Render works out the matrices, light and
 * shadow that the cameras share; DrawCamera culls the items against its own view, sorts them into
 * runs that one instanced call can draw and uploads their instances. The lists are members
 * refilled on each pass, and they hold addresses of scene objects and cached buffers, so their
 * contents are good only within the frame.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Atmosphere.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"

namespace engine {
namespace {

// Where a scene without a light of its own is lit from: high, from the front left of the default view.
const glm::vec3 kDefaultLightAngles{50.0f, -30.0f, 0.0f};
constexpr float kDefaultAmbient = 0.35f;
// A sun nearer the horizon than this would throw the blob far away from its caster.
constexpr float kLowestSun = 0.5f;

// The lengths of the first three columns are the scales along the axes. A bounding radius must
// grow by the largest: scales of 2, 1 and 3 give 3.
float LargestScale(const glm::mat4& model) {
    return std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                     glm::length(glm::vec3(model[2]))});
}

}  // namespace

SceneRenderer::SceneRenderer()
    : meshProgram_(SurfaceProgram::Form::Mesh), sphereProgram_(SurfaceProgram::Form::Sphere) {
    glGenVertexArrays(1, &sphereArray_);
}

SceneRenderer::~SceneRenderer() { glDeleteVertexArrays(1, &sphereArray_); }

void SceneRenderer::Render(World& world, int windowWidth, int windowHeight) {
    // Rounded, and at least one pixel: a share of 0.5 turns 1280 × 720 into 640 × 360.
    int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowWidth) * scale_)));
    int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(windowHeight) * scale_)));
    bool full = width == windowWidth && height == windowHeight;
    // A scene drawn smaller is not multisampled: a multisampled copy cannot be stretched.
    multisampled_ = multisample_ && full;
    // Bind is tried only when the scene needs a target. If it fails, the scene goes straight to
    // the window at full size, without multisampling.
    bool onTarget = (multisampled_ || !full) && target_.Bind(width, height, multisampled_);
    if (!onTarget) {
        // Its buffers go when nothing needs them, as on a device that cannot keep them up.
        target_.Release();
        multisampled_ = false;
        width = windowWidth;
        height = windowHeight;
    }
    // glClear obeys the scissor rectangle, so it must be off here for the parts that no camera
    // covers to turn black.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Set before SceneShadow and DrawCamera, which read poses through it.
    interpolation_ = &world.Service<Interpolation>();
    Shadow shadow = SceneShadow(world);
    items_.clear();
    for (MeshRenderer* renderer : world.FindObjectsOfType<MeshRenderer>()) {
        auto* filter = renderer->GetComponent<MeshFilter>();
        if (!renderer->isActiveAndEnabled() || !filter || !filter->mesh || filter->mesh->indices.empty())
            continue;
        glm::mat4 model = interpolation_->DrawnMatrix(renderer->transform());
        // The inverse transpose keeps normals at right angles to a surface under uneven scale:
        // with x doubled, (1, 1, 0) becomes (0.5, 1, 0).
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        // The caster is left out of its own blob. Without a blob the caster is null and matches no
        // object.
        float shadowed = &renderer->gameObject() == shadow.caster ? 0.0f : 1.0f;
        // Holds the address of the filter's pointer, not a share in the mesh.
        items_.push_back({renderer, &filter->mesh, {model, normalMatrix, renderer->color, shadowed}});
    }
    Lighting lighting = SceneLighting(world);
    for (Camera* camera : Camera::InDrawOrder(world)) DrawCamera(*camera, lighting, shadow, width, height);

    // DrawCamera leaves its scissor rectangle on, which would cut the resolved picture down to the
    // last camera's part.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, windowWidth, windowHeight);
    if (onTarget) target_.Resolve(windowWidth, windowHeight);
    // Comes after the last camera, because draws_ points at cached buffers.
    meshes_.Prune();
}

SceneRenderer::Lighting SceneRenderer::SceneLighting(World& world) {
    for (Light* light : world.FindObjectsOfType<Light>()) {
        if (!light->isActiveAndEnabled()) continue;
        glm::vec3 shines = light->transform().rotation() * glm::vec3(0, 0, 1);
        // Turned round, since shading wants the way to the light: an unrotated light shines along
        // +z and gives (0, 0, -1).
        return {-glm::normalize(shines), light->color * light->intensity, light->ambient};
    }
    return {-(QuatFromEuler(kDefaultLightAngles) * glm::vec3(0, 0, 1)), glm::vec3(1.0f), kDefaultAmbient};
}

// The first enabled blob is the only one used. It takes the drawn pose, so that the shadow keeps
// to its caster between physics steps.
SceneRenderer::Shadow SceneRenderer::SceneShadow(World& world) const {
    for (BlobShadow* blob : world.FindObjectsOfType<BlobShadow>()) {
        if (!blob->isActiveAndEnabled()) continue;
        glm::vec3 at = interpolation_->DrawnPose(blob->transform()).position;
        return {&blob->gameObject(), glm::vec4(at, blob->radius)};
    }
    return {};
}

void SceneRenderer::DrawCamera(const Camera& camera, const Lighting& lighting, const Shadow& shadow,
                               int width, int height) {
    glm::ivec4 pixels = camera.PixelRect(width, height);
    // An empty rectangle shows nothing, and its height is a divisor further down.
    if (pixels.z <= 0 || pixels.w <= 0) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(pixels.x, pixels.y, pixels.z, pixels.w);
    glViewport(pixels.x, pixels.y, pixels.z, pixels.w);
    Interpolation::Pose pose = interpolation_->DrawnPose(camera.transform());
    glm::mat4 viewProjection = camera.projectionMatrix() * Camera::ViewMatrix(pose.position, pose.rotation);
    glm::vec3 eye = pose.position;
    const Atmosphere* atmosphere = camera.GetComponent<Atmosphere>();
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        const glm::vec4& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (atmosphere) sky_.Draw(viewProjection, eye, *atmosphere);
    } else {
        // Only depth is cleared, so this camera draws over the picture that earlier ones left.
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    Frustum frustum(viewProjection);
    draws_.clear();
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (!camera.DrawsLayer(item.renderer->gameObject().layer())) continue;
        const std::shared_ptr<const Mesh>& mesh = *item.mesh;
        const glm::mat4& model = item.instance.model;
        if (mesh->primitive == MeshPrimitive::Sphere) {
            // A sphere is culled by its size alone and needs no buffers from the cache. Its mesh
            // is centred, so the model's translation is its centre.
            float radius = mesh->size.x * 0.5f;
            if (!frustum.MayContain(glm::vec3(model[3]), radius * LargestScale(model))) continue;
            draws_.push_back({item.renderer->pattern, nullptr, radius, i});
            continue;
        }
        // The address is kept in draws_ while later meshes are added, which the cache's map
        // allows.
        const MeshCache::Buffers& buffers = meshes_.Get(mesh);
        glm::vec3 centre = glm::vec3(model * glm::vec4(buffers.centre, 1.0f));
        if (!frustum.MayContain(centre, buffers.radius * LargestScale(model))) continue;
        draws_.push_back({item.renderer->pattern, &buffers, 0.0f, i});
    }
    // Meshes, then spheres; by pattern, then by mesh or radius: each run of equal keys is one call.
    std::stable_sort(draws_.begin(), draws_.end(), [](const Draw& a, const Draw& b) {
        // Null buffers mark a sphere. When just one of the two is a sphere, the other goes first.
        if (!a.buffers != !b.buffers) return !b.buffers;
        if (a.pattern != b.pattern) return a.pattern < b.pattern;
        // std::less orders pointers to unrelated objects, which a plain < does not promise.
        if (a.buffers != b.buffers) return std::less<>()(a.buffers, b.buffers);
        return a.radius < b.radius;
    });
    // Filled in the order of draws_, so a run's place there is also its place in the instance
    // buffer.
    batch_.clear();
    for (const Draw& draw : draws_) batch_.push_back(items_[draw.item].instance);
    // The background and sky are already drawn by now.
    if (batch_.empty()) return;

    SurfaceLight light;
    light.viewProjection = viewProjection;
    light.eye = eye;
    light.towardsLight = lighting.towardsLight;
    light.color = lighting.color;
    light.ambient = lighting.ambient;
    light.shadow = shadow.sphere;
    // The blob falls where the light would put the shadow: sideways by this much per metre of height.
    light.shadowSlant = -glm::vec2(lighting.towardsLight.x, lighting.towardsLight.z) /
                        std::max(lighting.towardsLight.y, kLowestSun);
    light.fogColor = atmosphere ? atmosphere->horizonColor : glm::vec3(0.0f);
    // The test also keeps the divisor above zero. Fog from 20 to 100 gives a start of 20 and a
    // factor of 1/80.
    if (atmosphere && atmosphere->fogEnd > atmosphere->fogStart) {
        light.fog = {atmosphere->fogStart, 1.0f / (atmosphere->fogEnd - atmosphere->fogStart)};
    }
    // The height of one pixel at a distance of one metre: 60 degrees over 600 pixels gives about
    // 0.0019.
    light.pixelAtOneMetre =
        2.0f * std::tan(glm::radians(camera.fieldOfView) * 0.5f) / static_cast<float>(pixels.w);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // The meshes face outward, wound clockwise on the screen in this left-handed world: back faces are
    // never seen. The spheres' quads face the camera.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    // One upload serves all the runs; BindFrom then picks where each starts.
    instances_.Upload(batch_);

    // Takes one run at a time: draws with keys A, A, B make a call for two instances from 0 and
    // one for a single instance from 2.
    for (size_t first = 0; first < draws_.size();) {
        const Draw& run = draws_[first];
        size_t end = first + 1;
        while (end < draws_.size() && draws_[end].pattern == run.pattern &&
               draws_[end].buffers == run.buffers && draws_[end].radius == run.radius) {
            ++end;
        }
        const Draw* before = first > 0 ? &draws_[first - 1] : nullptr;
        bool sphere = !run.buffers;
        const SurfaceProgram& program = sphere ? sphereProgram_ : meshProgram_;
        // True for the first run and again where meshes give way to spheres, so the light and the
        // states below are set at most twice per camera.
        bool newProgram = !before || !before->buffers != sphere;
        if (newProgram) {
            program.Use(light);
            if (sphere) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
            }
            // The outline's coverage goes to the samples, or without them is blended over what lies behind.
            if (sphere && multisampled_) glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
            if (sphere && !multisampled_) {
                glEnable(GL_BLEND);
                // The window's alpha stays whole: the page behind a browser's canvas must not show.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            }
        }
        // The pattern is set per program, so a new program needs it even when the run before had
        // the same one.
        if (newProgram || before->pattern != run.pattern) program.SetPattern(run.pattern);
        auto count = static_cast<GLsizei>(end - first);
        if (sphere) {
            sphereProgram_.SetRadius(run.radius);
            glBindVertexArray(sphereArray_);
            instances_.BindFrom(first);
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
        } else {
            glBindVertexArray(run.buffers->vertexArray);
            instances_.BindFrom(first);
            // The null pointer is offset 0 in the index buffer that the vertex array recorded.
            glDrawElementsInstanced(GL_TRIANGLES, run.buffers->indexCount, GL_UNSIGNED_INT, nullptr, count);
        }
        first = end;
    }
    // The loop only ever turns coverage on, so left on it would reach the next camera's meshes.
    glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

}  // namespace engine
