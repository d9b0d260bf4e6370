#include "platform/render/SceneRenderer.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace engine {
namespace {

// Valid as GLSL 3.30 core and as GLSL ES 3.00; the shader program puts the version line first.
const char* const kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
void main() {
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

const char* const kFragmentShader = R"(
precision mediump float;
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uTowardsLight;
uniform vec3 uLightColor;
uniform float uAmbient;
out vec4 fragColor;
void main() {
    float diffuse = max(dot(normalize(vNormal), uTowardsLight), 0.0);
    fragColor = vec4(uColor.rgb * (vec3(uAmbient) + (1.0 - uAmbient) * uLightColor * diffuse), uColor.a);
}
)";

// Where a scene without a light of its own is lit from: high, from the front left of the default view.
const glm::vec3 kDefaultLightAngles{50.0f, -30.0f, 0.0f};
constexpr float kDefaultAmbient = 0.35f;

}  // namespace

SceneRenderer::SceneRenderer()
    : program_(kVertexShader, kFragmentShader),
      model_(program_.Uniform("uModel")),
      viewProjection_(program_.Uniform("uViewProjection")),
      normalMatrix_(program_.Uniform("uNormalMatrix")),
      color_(program_.Uniform("uColor")),
      towardsLight_(program_.Uniform("uTowardsLight")),
      lightColor_(program_.Uniform("uLightColor")),
      ambient_(program_.Uniform("uAmbient")) {}

void SceneRenderer::Render(World& world, int width, int height) {
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    std::vector<MeshRenderer*> renderers;
    for (MeshRenderer* renderer : world.FindObjectsOfType<MeshRenderer>()) {
        auto* filter = renderer->GetComponent<MeshFilter>();
        if (renderer->isActiveAndEnabled() && filter && filter->mesh && !filter->mesh->indices.empty())
            renderers.push_back(renderer);
    }
    Lighting lighting = SceneLighting(world);
    for (Camera* camera : Camera::InDrawOrder(world)) DrawCamera(*camera, renderers, lighting, width, height);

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

void SceneRenderer::DrawCamera(const Camera& camera, const std::vector<MeshRenderer*>& renderers,
                               const Lighting& lighting, int width, int height) {
    glm::ivec4 pixels = camera.PixelRect(width, height);
    if (pixels.z <= 0 || pixels.w <= 0) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(pixels.x, pixels.y, pixels.z, pixels.w);
    glViewport(pixels.x, pixels.y, pixels.z, pixels.w);
    if (camera.clearFlags == CameraClearFlags::SolidColor) {
        const glm::vec4& c = camera.backgroundColor;
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Meshes come from several makers with either winding; both faces are drawn.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    program_.Use();
    glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(towardsLight_, 1, glm::value_ptr(lighting.towardsLight));
    glUniform3fv(lightColor_, 1, glm::value_ptr(lighting.color));
    glUniform1f(ambient_, lighting.ambient);

    for (MeshRenderer* renderer : renderers) {
        if (!camera.DrawsLayer(renderer->gameObject().layer())) continue;
        const MeshCache::Buffers& buffers = meshes_.Get(renderer->GetComponent<MeshFilter>()->mesh);
        glm::mat4 model = renderer->transform().localToWorldMatrix();
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix4fv(model_, 1, GL_FALSE, glm::value_ptr(model));
        glUniformMatrix3fv(normalMatrix_, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform4fv(color_, 1, glm::value_ptr(renderer->color));
        glBindVertexArray(buffers.vertexArray);
        glDrawElements(GL_TRIANGLES, buffers.indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
}

}  // namespace engine
