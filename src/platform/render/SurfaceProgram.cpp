/*
 * Assembles the GLSL for lit, fogged and patterned surfaces, and feeds its uniforms. Each form
 * joins a shared piece with its own: instance attributes before the vertex stage, and the Surface
 * function before the fragment stage, so both forms are shaded by the same code. A caller runs Use
 * once for a pass, then sets the pattern, and for spheres the radius, before drawing. Those two
 * settings are not part of the pass's light and keep their last value in the program until set
 * again.
 */
#include "platform/render/SurfaceProgram.h"

#include <glm/gtc/type_ptr.hpp>
#include <string>

namespace engine {
namespace {

// The shaders are valid as GLSL 3.30 core and as GLSL ES 3.00; the shader program puts the version line
// first. Both forms read the same per-instance attributes (see InstanceBuffer).
const char* const kInstance = R"(
layout(location = 2) in mat4 aModel;
layout(location = 6) in mat3 aNormalMatrix;
layout(location = 9) in vec4 aColor;
layout(location = 10) in float aShadowed;
uniform mat4 uViewProjection;
)";

// A matrix attribute takes one location a column, so aModel fills 2 to 5 and aNormalMatrix 6 to 8,
// leaving 0 and 1 for the mesh's own data. The position and normal also go on untransformed, so
// that patterns stay fixed to the object as it moves. Colour and shadowing are the same for a
// whole instance and need no interpolation, hence flat.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out vec3 vLocalNormal;
flat out vec4 vColor;
flat out float vShadowed;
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

// A quad facing the eye through the sphere's centre, as wide as the cone of sight lines that touch the
// sphere meets it, and a pixel and a half more for the smoothed outline.
const char* const kSphereVertex = R"(
uniform vec3 uEye;
uniform float uRadius;
uniform float uPixel;
out vec3 vWorld;
flat out vec4 vSphere;
flat out mat3 vToLocal;
flat out vec4 vColor;
flat out float vShadowed;
void main() {
    vec3 centre = aModel[3].xyz;
    float radius = uRadius * max(length(aModel[0].xyz), max(length(aModel[1].xyz), length(aModel[2].xyz)));
    vec3 toEye = uEye - centre;
    float away = max(length(toEye), radius * 1.01);
    vec3 back = normalize(toEye);
    vec3 side = normalize(cross(abs(back.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0), back));
    vec3 up = cross(back, side);
    float reach = radius * away / sqrt(away * away - radius * radius) + 1.5 * away * uPixel;
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    vWorld = centre + (side * corner.x + up * corner.y) * reach;
    vSphere = vec4(centre, radius);
    // The inverse of the model's rotation and scale: world offsets back into the mesh's coordinates.
    vToLocal = transpose(aNormalMatrix);
    vColor = aColor;
    vShadowed = aShadowed;
    gl_Position = uViewProjection * vec4(vWorld, 1.0);
}
)";

// Patterns: 0 plain, 1 ball, 2 grid. Lines are as wide as a pixel allows and fade where they would shimmer.
const char* const kSurface = R"(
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

vec3 BallPattern(vec3 color, vec3 local) {
    vec3 p = normalize(local);
    vec3 a = abs(p);
    float nearest = min(a.x, min(a.y, a.z));
    float edge = fwidth(nearest);
    float band = 1.0 - smoothstep(0.09 - edge, 0.09 + edge, nearest);
    float octant = p.x * p.y * p.z > 0.0 ? 1.0 : 0.72;
    return mix(color * octant, vec3(0.95), band * 0.85);
}

vec3 GridPattern(vec3 color, vec3 local, vec3 localNormal) {
    vec3 n = abs(localNormal);
    vec2 cell = n.y >= max(n.x, n.z) ? local.xz : (n.x >= n.z ? local.zy : local.xy);
    vec2 width = fwidth(cell);
    vec2 distance = abs(fract(cell - 0.5) - 0.5) / max(width, vec2(1e-4));
    float line = 1.0 - min(min(distance.x, distance.y), 1.0);
    line *= 1.0 - smoothstep(0.2, 0.5, max(width.x, width.y));
    float checker = mod(floor(cell.x) + floor(cell.y), 2.0) * 0.04;
    return color * (1.0 - checker) * (1.0 - 0.16 * line);
}

float BlobShade(vec3 world, vec3 normal, float shadowed) {
    if (uShadow.w <= 0.0 || shadowed < 0.5) return 0.0;
    float height = uShadow.y - world.y;
    float lift = height - uShadow.w;
    if (height < uShadow.w * 0.8) return 0.0;
    float reach = uShadow.w * (0.95 + 0.35 * max(lift, 0.0));
    float strength = 0.5 * clamp(1.0 - lift / 4.0, 0.0, 1.0) * clamp(normal.y, 0.0, 1.0);
    vec2 centre = uShadow.xz + uShadowSlant * height;
    return strength * (1.0 - smoothstep(reach * 0.3, reach, length(world.xz - centre)));
}

// `normal` of unit length.
vec3 Surface(vec3 color, vec3 world, vec3 normal, vec3 local, vec3 localNormal, float shadowed) {
    if (uPattern == 1) color = BallPattern(color, local);
    if (uPattern == 2) color = GridPattern(color, local, localNormal);
    float diffuse = max(dot(normal, uTowardsLight), 0.0);
    vec3 lit = color * (vec3(uAmbient) + (1.0 - uAmbient) * uLightColor * diffuse) *
               (1.0 - BlobShade(world, normal, shadowed));
    float fog = clamp((distance(world, uEye) - uFog.x) * uFog.y, 0.0, 1.0);
    return mix(lit, uFogColor, fog);
}
)";

// Interpolation and the normal matrix can both change a normal's length, so it is made unit length
// again here, as Surface expects. Alpha comes from the instance colour, whereas the sphere form
// writes its outline coverage there instead and does not use the instance's alpha.
const char* const kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec3 vLocalNormal;
flat in vec4 vColor;
flat in float vShadowed;
void main() {
    vec3 color = Surface(vColor.rgb, vWorld, normalize(vNormal), vLocal, vLocalNormal, vShadowed);
    fragColor = vec4(color, vColor.a);
}
)";

// The sight line through the pixel meets the sphere, or passes it at `miss` from the centre; the pixel's
// share of the outline goes out as alpha, which a multisampled target takes as the samples covered and a
// plain one blends.
const char* const kSphereFragment = R"(
uniform mat4 uViewProjection;
in vec3 vWorld;
flat in vec4 vSphere;
flat in mat3 vToLocal;
flat in vec4 vColor;
flat in float vShadowed;
void main() {
    vec3 ray = normalize(vWorld - uEye);
    vec3 toCentre = vSphere.xyz - uEye;
    float along = dot(toCentre, ray);
    float miss = length(toCentre - ray * along);
    float coverage = clamp((vSphere.w - miss) / max(fwidth(miss), 1e-6) + 0.5, 0.0, 1.0);
    // A pixel on the outline that the line misses is shaded at the rim, as a mesh's would be.
    vec3 world = uEye + ray * (along - sqrt(max(vSphere.w * vSphere.w - miss * miss, 0.0)));
    vec3 offset = world - vSphere.xyz;
    vec3 local = vToLocal * offset;
    vec3 color = Surface(vColor.rgb, world, normalize(offset), local, normalize(local), vShadowed);
    vec4 clip = uViewProjection * vec4(world, 1.0);
    gl_FragDepth = clamp(clip.z / clip.w * 0.5 + 0.5, 0.0, 1.0);
    fragColor = vec4(color, coverage);
    if (coverage <= 0.0) discard;
}
)";

// The instance piece comes first because both vertex shaders use its attributes and
// uViewProjection. The sphere form expects vertex numbers 0 to 3, which give the corners (-1, -1),
// (1, -1), (-1, 1) and (1, 1), the order of a triangle strip. Its quad must be larger than the
// sphere: radius 1 seen from 2 away needs 2 / sqrt(3), about 1.15, before the outline's margin.
// Holding the distance to at least 1.01 radii keeps that root above zero when the eye is at or
// inside the sphere.
std::string Vertex(SurfaceProgram::Form form) {
    return std::string(kInstance) + (form == SurfaceProgram::Form::Mesh ? kMeshVertex : kSphereVertex);
}

// The surface piece comes first because it declares uEye, fragColor and Surface for the main that
// follows. In the sphere form a line passing exactly at the radius gets coverage 0.5, half a pixel
// further in gets 1, and half a pixel further out gets 0 and is discarded. That form also writes
// its own depth, since the quad's depth is not the sphere's.
std::string Fragment(SurfaceProgram::Form form) {
    return std::string(kSurface) + (form == SurfaceProgram::Form::Mesh ? kMeshFragment : kSphereFragment);
}

}  // namespace

// The program must be declared before the locations in the class, because members are initialised
// in that order and each location is asked of the linked program. A uniform that a form lacks,
// such as uRadius for meshes, gives -1, and GL ignores values set at -1, so the setters need no
// check of the form.
SurfaceProgram::SurfaceProgram(Form form)
    : program_(Vertex(form), Fragment(form)),
      viewProjection_(program_.Uniform("uViewProjection")),
      pattern_(program_.Uniform("uPattern")),
      towardsLight_(program_.Uniform("uTowardsLight")),
      lightColor_(program_.Uniform("uLightColor")),
      ambient_(program_.Uniform("uAmbient")),
      eye_(program_.Uniform("uEye")),
      fogColor_(program_.Uniform("uFogColor")),
      fog_(program_.Uniform("uFog")),
      shadow_(program_.Uniform("uShadow")),
      shadowSlant_(program_.Uniform("uShadowSlant")),
      radius_(program_.Uniform("uRadius")),
      pixel_(program_.Uniform("uPixel")) {}

void SurfaceProgram::Use(const SurfaceLight& light) const {
    // Uniform calls write to the current program, so this must come first. The values stay with
    // that program, so the other form needs its own Use for the same pass.
    program_.Use();
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(light.viewProjection));
    // The shader takes the dot product without normalising, so this must be of unit length or the
    // brightness changes with it.
    glUniform3fv(towardsLight_, 1, glm::value_ptr(light.towardsLight));
    glUniform3fv(lightColor_, 1, glm::value_ptr(light.color));
    glUniform1f(ambient_, light.ambient);
    glUniform3fv(eye_, 1, glm::value_ptr(light.eye));
    // The blob weakens and spreads as its caster rises. With radius 1 and the centre 1 above level
    // ground, the strength is 0.5 and the reach 0.95; 2 higher, they are 0.25 and 1.65; at 4
    // higher it is gone. Surfaces less than 0.8 radii below the centre get none.
    glUniform4fv(shadow_, 1, glm::value_ptr(light.shadow));
    glUniform2fv(shadowSlant_, 1, glm::value_ptr(light.shadowSlant));
    glUniform3fv(fogColor_, 1, glm::value_ptr(light.fogColor));
    // Fog grows linearly with distance from the eye: a start of 10 and a factor of 0.02 give half
    // fog at 35 and full fog from 60.
    glUniform2fv(fog_, 1, glm::value_ptr(light.fog));
    glUniform1f(pixel_, light.pixelAtOneMetre);
}

// The enum's numbers must match those the shader compares with, and a number it does not know
// draws plain. This program must be current. The grid's lines fall on whole units of the mesh's
// coordinates.
void SurfaceProgram::SetPattern(SurfacePattern pattern) const {
    glUniform1i(pattern_, static_cast<GLint>(pattern));
}

// The shader multiplies this by the longest axis of the model matrix, so radius 0.5 at scale 2
// draws a sphere of radius 1, and an uneven scale still gives a round one. This program must be
// current.
void SurfaceProgram::SetRadius(float radius) const { glUniform1f(radius_, radius); }

}  // namespace engine
