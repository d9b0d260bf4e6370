/*
 * Draws the sky as a single triangle without vertex data, shading each pixel by the direction of
 * its view ray. The constructor looks up the uniform locations once, and Draw fills them from the
 * camera and atmosphere on each call. Draw leaves the depth test off, so whatever needs it next
 * must turn it on.
 */
#include "platform/render/SkyRenderer.h"

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

namespace engine {
namespace {

// One triangle over the whole viewport, made from the vertex number alone.
const char* const kVertexShader = R"(
out vec2 vClip;
void main() {
    vClip = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    gl_Position = vec4(vClip, 1.0, 1.0);
}
)";

const char* const kFragmentShader = R"(
in vec2 vClip;
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
uniform vec3 uZenith;
uniform vec3 uHorizon;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vClip, 1.0, 1.0);
    vec3 ray = normalize(far.xyz / far.w - uEye);
    float up = smoothstep(-0.02, 0.55, ray.y);
    float down = smoothstep(0.0, -0.4, ray.y);
    vec3 sky = mix(uHorizon, uZenith, up);
    fragColor = vec4(mix(sky, uHorizon * 0.82, down), 1.0);
}
)";

}  // namespace

SkyRenderer::SkyRenderer()
    : program_(kVertexShader, kFragmentShader),
      inverseViewProjection_(program_.Uniform("uInverseViewProjection")),
      eye_(program_.Uniform("uEye")),
      zenith_(program_.Uniform("uZenith")),
      horizon_(program_.Uniform("uHorizon")) {
    // A core profile draws only with a vertex array bound, even when the shader reads no
    // attributes.
    glGenVertexArrays(1, &emptyArray_);
}

SkyRenderer::~SkyRenderer() { glDeleteVertexArrays(1, &emptyArray_); }

void SkyRenderer::Draw(const glm::mat4& viewProjection, const glm::vec3& eye, const Atmosphere& atmosphere) {
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    program_.Use();
    glm::mat4 inverse = glm::inverse(viewProjection);
    glUniformMatrix4fv(inverseViewProjection_, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(eye_, 1, glm::value_ptr(eye));
    glUniform3fv(zenith_, 1, glm::value_ptr(atmosphere.zenithColor));
    glUniform3fv(horizon_, 1, glm::value_ptr(atmosphere.horizonColor));
    glBindVertexArray(emptyArray_);
    // Vertex numbers 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), a triangle that contains the
    // whole clip square.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
