/*
 * Turns a camera's settings into what drawing needs: a pixel viewport, an aspect, view and
 * projection matrices, and the list of cameras in order. The aspect and the pixel viewport both
 * start from the rectangle clamped to the screen, so the projection fits the area that is drawn.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/World.h"

namespace engine {
namespace {

// Clamps the edges, not the size: x -0.25 with width 0.5 becomes x 0 with width 0.25.
ViewportRect Clamped(const ViewportRect& r) {
    float x0 = std::clamp(r.x, 0.0f, 1.0f);
    float y0 = std::clamp(r.y, 0.0f, 1.0f);
    float x1 = std::clamp(r.x + r.width, 0.0f, 1.0f);
    float y1 = std::clamp(r.y + r.height, 0.0f, 1.0f);
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

float Camera::aspect() const {
    if (aspect_) return *aspect_;
    const World& world = gameObject().world();
    ViewportRect r = Clamped(rect);
    float width = r.width * static_cast<float>(world.screenWidth);
    float height = r.height * static_cast<float>(world.screenHeight);
    // A viewport without height, such as one wholly above the screen, gets 1 instead of a division
    // by zero.
    return height > 0.0f ? width / height : 1.0f;
}

// The range test comes first because shifting a 32-bit value by a negative count or by 32 or more
// is undefined.
bool Camera::DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

glm::ivec4 Camera::PixelRect(int screenWidth, int screenHeight) const {
    ViewportRect r = Clamped(rect);
    auto w = static_cast<float>(screenWidth);
    auto h = static_cast<float>(screenHeight);
    // Rounding edges rather than sizes makes neighbours meet: on a screen 101 pixels wide, the
    // halves take 51 and 50.
    int x0 = static_cast<int>(std::lround(r.x * w));
    int y0 = static_cast<int>(std::lround(r.y * h));
    int x1 = static_cast<int>(std::lround((r.x + r.width) * w));
    int y1 = static_cast<int>(std::lround((r.y + r.height) * h));
    return {x0, y0, x1 - x0, y1 - y0};
}

glm::mat4 Camera::viewMatrix() const { return ViewMatrix(transform().position(), transform().rotation()); }

glm::mat4 Camera::ViewMatrix(const glm::vec3& eye, const glm::quat& rotation) {
    return glm::lookAtLH(eye, eye + rotation * glm::vec3(0, 0, 1), rotation * glm::vec3(0, 1, 0));
}

glm::mat4 Camera::projectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

std::vector<Camera*> Camera::InDrawOrder(World& world) {
    std::vector<Camera*> cameras;
    for (Camera* camera : world.FindObjectsOfType<Camera>()) {
        if (camera->isActiveAndEnabled()) cameras.push_back(camera);
    }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cameras;
}

}  // namespace engine
