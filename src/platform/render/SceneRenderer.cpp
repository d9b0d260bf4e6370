#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Atmosphere.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"

namespace engine {
namespace {

// Valid as GLSL 3.30 core and as GLSL ES 3.00; the shader program puts the version line first.
const char* const kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColor;
layout(location = 10) in float aShadowed;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec3 vLocalNormal;
out vec4 vColor;
out float vShadowed;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vLocal = aPosition;
    vLocalNormal = aNormal;
    vColor = aColor;
    vShadowed = aShadowed;
    gl_Position = uViewProjection * world;
}
)";

// Patterns: 0 plain, 1 ball, 2 grid. Lines are as wide as a pixel allows and fade where they would shimmer.
const char* const kFragmentShader = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vLocalNormal;
in vec4 vColor;
in float vShadowed;
uniform int uPattern;
uniform vec3 uTowardsLight;
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec4 uShadow;
uniform vec2 uShadowSlant;
out vec4 fragColor;

vec3 BallPattern(vec3 color) {
    vec3 p = normalize(vLocal);
    vec3 a = abs(p);
    float nearest = min(a.x, min(a.y, a.z));
    float edge = fwidth(nearest);
    float band = 1.0 - smoothstep(0.09 - edge, 0.09 + edge, nearest);
    float octant = p.x * p.y * p.z > 0.0 ? 1.0 : 0.72;
    return mix(color * octant, vec3(0.95), band * 0.85);
}

vec3 GridPattern(vec3 color) {
    vec3 n = abs(vLocalNormal);
    vec2 cell = n.y >= max(n.x, n.z) ? vLocal.xz : (n.x >= n.z ? vLocal.zy : vLocal.xy);
    vec2 width = fwidth(cell);
    vec2 distance = abs(fract(cell - 0.5) - 0.5) / max(width, vec2(1e-4));
    float line = 1.0 - min(min(distance.x, distance.y), 1.0);
    line *= 1.0 - smoothstep(0.2, 0.5, max(width.x, width.y));
    float checker = mod(floor(cell.x) + floor(cell.y), 2.0) * 0.04;
    return color * (1.0 - checker) * (1.0 - 0.16 * line);
}

float BlobShade() {
    if (uShadow.w <= 0.0 || vShadowed < 0.5) return 0.0;
    float height = uShadow.y - vWorld.y;
    float lift = height - uShadow.w;
    if (height < uShadow.w * 0.8) return 0.0;
    float reach = uShadow.w * (0.95 + 0.35 * max(lift, 0.0));
    float strength = 0.5 * clamp(1.0 - lift / 4.0, 0.0, 1.0) * clamp(normalize(vNormal).y, 0.0, 1.0);
    vec2 centre = uShadow.xz + uShadowSlant * height;
    return strength * (1.0 - smoothstep(reach * 0.3, reach, length(vWorld.xz - centre)));
}

void main() {
    vec3 color = vColor.rgb;
    if (uPattern == 1) color = BallPattern(color);
    if (uPattern == 2) color = GridPattern(color);
    float diffuse = max(dot(normalize(vNormal), uTowardsLight), 0.0);
    vec3 lit = color * (vec3(uAmbient) + (1.0 - uAmbient) * uLightColor * diffuse) * (1.0 - BlobShade());
    float fog = clamp((distance(vWorld, uEye) - uFog.x) * uFog.y, 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog), vColor.a);
}
)";

// Where a scene without a light of its own is lit from: high, from the front left of the default view.
const glm::vec3 kDefaultLightAngles{50.0f, -30.0f, 0.0f};
constexpr float kDefaultAmbient = 0.35f;
// A sun nearer the horizon than this would throw the blob far away from its caster.
constexpr float kLowestSun = 0.5f;

// Enough meridians that a sphere's outline strays from the true circle by a quarter pixel at most.
int SphereSegments(float pixelRadius) {
    constexpr float kTolerance = 0.25f;
    int segments = 8;
    while (segments < 128 &&
           pixelRadius * (1.0f - std::cos(3.14159265f / static_cast<float>(segments))) > kTolerance) {
        segments *= 2;
    }
    return segments;
}

float LargestScale(const glm::mat4& model) {
    return std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                     glm::length(glm::vec3(model[2]))});
}

}  // namespace

SceneRenderer::SceneRenderer()
    : program_(kVertexShader, kFragmentShader),
      viewProjection_(program_.Uniform("uViewProjection")),
      pattern_(program_.Uniform("uPattern")),
      towardsLight_(program_.Uniform("uTowardsLight")),
      lightColor_(program_.Uniform("uLightColor")),
      ambient_(program_.Uniform("uAmbient")),
      eye_(program_.Uniform("uEye")),
      fogColor_(program_.Uniform("uFogColor")),
      fog_(program_.Uniform("uFog")),
      shadow_(program_.Uniform("uShadow")),
      shadowSlant_(program_.Uniform("uShadowSlant")) {}

void SceneRenderer::Render(World& world, int width, int height) {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    Shadow shadow = SceneShadow(world);
    items_.clear();
    for (MeshRenderer* renderer : world.FindObjectsOfType<MeshRenderer>()) {
        auto* filter = renderer->GetComponent<MeshFilter>();
        if (!renderer->isActiveAndEnabled() || !filter || !filter->mesh || filter->mesh->indices.empty())
            continue;
        glm::mat4 model = renderer->transform().localToWorldMatrix();
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        float shadowed = &renderer->gameObject() == shadow.caster ? 0.0f : 1.0f;
        items_.push_back({renderer, &filter->mesh, {model, normalMatrix, renderer->color, shadowed}});
    }
    Lighting lighting = SceneLighting(world);
    for (Camera* camera : Camera::InDrawOrder(world)) DrawCamera(*camera, lighting, shadow, width, height);

    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glViewport(0, 0, width, height);
    meshes_.Prune();
}

SceneRenderer::Lighting SceneRenderer::SceneLighting(World& world) {
    for (Light* light : world.FindObjectsOfType<Light>()) {
        if (!light->isActiveAndEnabled()) continue;
        glm::vec3 shines = light->transform().rotation() * glm::vec3(0, 0, 1);
        return {-glm::normalize(shines), light->color * light->intensity, light->ambient};
    }
    return {-(QuatFromEuler(kDefaultLightAngles) * glm::vec3(0, 0, 1)), glm::vec3(1.0f), kDefaultAmbient};
}

SceneRenderer::Shadow SceneRenderer::SceneShadow(World& world) {
    for (BlobShadow* blob : world.FindObjectsOfType<BlobShadow>()) {
        if (!blob->isActiveAndEnabled()) continue;
        return {&blob->gameObject(), glm::vec4(blob->transform().position(), blob->radius)};
    }
    return {};
}

void SceneRenderer::DrawCamera(const Camera& camera, const Lighting& lighting, const Shadow& shadow,
                               int width, int height) {
    glm::ivec4 pixels = camera.PixelRect(width, height);
    if (pixels.z <= 0 || pixels.w <= 0) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(pixels.x, pixels.y, pixels.z, pixels.w);
    glViewport(pixels.x, pixels.y, pixels.z, pixels.w);
    glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    glm::vec3 eye = camera.transform().position();
    const Atmosphere* atmosphere = camera.GetComponent<Atmosphere>();
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        const glm::vec4& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (atmosphere) sky_.Draw(viewProjection, eye, *atmosphere);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    Frustum frustum(viewProjection);
    float pixelsPerUnitAtOneMetre =
        static_cast<float>(pixels.w) * 0.5f / std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    draws_.clear();
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& item = items_[i];
        if (!camera.DrawsLayer(item.renderer->gameObject().layer())) continue;
        const std::shared_ptr<const Mesh>& mesh = *item.mesh;
        const MeshCache::Buffers* buffers = &meshes_.Get(mesh);
        const glm::mat4& model = item.instance.model;
        glm::vec3 centre = glm::vec3(model * glm::vec4(buffers->centre, 1.0f));
        float radius = buffers->radius * LargestScale(model);
        if (!frustum.MayContain(centre, radius)) continue;
        if (mesh->primitive == MeshPrimitive::Sphere) {
            float distance = std::max(glm::distance(centre, eye), 1e-3f);
            buffers = &meshes_.Get(mesh, SphereSegments(radius * pixelsPerUnitAtOneMetre / distance));
        }
        draws_.push_back({item.renderer->pattern, buffers, i});
    }
    // By pattern, then by mesh: each run of equal keys is one call.
    std::stable_sort(draws_.begin(), draws_.end(), [](const Draw& a, const Draw& b) {
        if (a.pattern != b.pattern) return a.pattern < b.pattern;
        return std::less<>()(a.buffers, b.buffers);
    });
    batch_.clear();
    for (const Draw& draw : draws_) batch_.push_back(items_[draw.item].instance);
    if (batch_.empty()) return;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Meshes come from several makers with either winding; both faces are drawn.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    program_.Use();
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(towardsLight_, 1, glm::value_ptr(lighting.towardsLight));
    glUniform3fv(lightColor_, 1, glm::value_ptr(lighting.color));
    glUniform1f(ambient_, lighting.ambient);
    glUniform3fv(eye_, 1, glm::value_ptr(eye));
    glUniform4fv(shadow_, 1, glm::value_ptr(shadow.sphere));
    // The blob falls where the light would put the shadow: sideways by this much per metre of height.
    glm::vec2 slant = -glm::vec2(lighting.towardsLight.x, lighting.towardsLight.z) /
                      std::max(lighting.towardsLight.y, kLowestSun);
    glUniform2fv(shadowSlant_, 1, glm::value_ptr(slant));
    glm::vec3 fogColor = atmosphere ? atmosphere->horizonColor : glm::vec3(0.0f);
    glm::vec2 fog(0.0f);
    if (atmosphere && atmosphere->fogEnd > atmosphere->fogStart) {
        fog = {atmosphere->fogStart, 1.0f / (atmosphere->fogEnd - atmosphere->fogStart)};
    }
    glUniform3fv(fogColor_, 1, glm::value_ptr(fogColor));
    glUniform2fv(fog_, 1, glm::value_ptr(fog));
    instances_.Upload(batch_);

    for (size_t first = 0; first < draws_.size();) {
        size_t end = first + 1;
        while (end < draws_.size() && draws_[end].pattern == draws_[first].pattern &&
               draws_[end].buffers == draws_[first].buffers) {
            ++end;
        }
        if (first == 0 || draws_[first].pattern != draws_[first - 1].pattern) {
            glUniform1i(pattern_, static_cast<GLint>(draws_[first].pattern));
        }
        const MeshCache::Buffers& buffers = *draws_[first].buffers;
        glBindVertexArray(buffers.vertexArray);
        instances_.BindFrom(first);
        glDrawElementsInstanced(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(end - first));
        first = end;
    }
    glBindVertexArray(0);
}

}  // namespace engine
