#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

class World;

// A viewport in normalised units: x and y from the lower-left corner, width and height as fractions.
struct ViewportRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
    bool operator==(const ViewportRect&) const = default;
};

// What a camera clears before it draws: its whole viewport to the background colour, or only the depth.
enum class CameraClearFlags { SolidColor, Depth };
enum class DepthTextureMode { None, Depth };
enum class RenderingPath { Forward, VertexLit };

// A perspective camera at its object's pose: looks along the object's +z with +x to its right (left-handed).
// Cameras draw in order of depth, lowest first; headless runs keep the settings without drawing.
class Camera : public Component {
    ENGINE_COMPONENT(Camera)
  public:
    ViewportRect rect;
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Bit n set: objects on layer n are drawn.
    uint32_t cullingMask = 0xFFFFFFFFu;
    // Vertical, in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Accepted for scenes that set them; this renderer draws every camera the same way.
    DepthTextureMode depthTextureMode = DepthTextureMode::None;
    RenderingPath renderingPath = RenderingPath::Forward;
    bool useOcclusionCulling = true;

    // Width over height: the viewport's pixels on the current screen, unless set.
    float aspect() const;
    void setAspect(float aspect) { aspect_ = aspect; }
    // Lets the aspect follow the viewport again.
    void ResetAspect() { aspect_.reset(); }

    bool DrawsLayer(int layer) const;
    // The viewport in screen pixels (x, y from the lower-left, width, height), clamped to the screen.
    glm::ivec4 PixelRect(int screenWidth, int screenHeight) const;
    glm::mat4 viewMatrix() const;
    // The view from a camera standing at `eye` turned by `rotation`.
    static glm::mat4 ViewMatrix(const glm::vec3& eye, const glm::quat& rotation);
    glm::mat4 projectionMatrix() const;

    // Enabled cameras on active objects in drawing order: by depth, equal depths in the world's object order.
    static std::vector<Camera*> InDrawOrder(World& world);

  private:
    std::optional<float> aspect_;
};

}  // namespace engine
