/*
 * Compares the camera's aspect with the design ratio every frame and recomputes the viewport when
 * they differ, so a resized window is followed. The first instance to start also creates the
 * shared background camera, so the bars take that instance's colour.
 */
#include "display/AspectCamera.h"

#include <glm/vec4.hpp>
#include <stdexcept>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

engine::Ref<engine::Camera> AspectCamera::_backgroundCamera;

void AspectCamera::OnStart() {
    aspectRate = aspect.x / aspect.y;
    _camera = engine::RefTo(GetComponent<engine::Camera>());
    if (!_camera) throw std::runtime_error("AspectCamera on " + name() + " needs a Camera on its object");
    CreateBackgroundCamera();
    UpdateScreenRate();
}

void AspectCamera::OnFrame() {
    // A camera that failed its start-up has been reported there.
    if (!_camera || IsChangeAspect()) return;
    UpdateScreenRate();
    _camera->ResetAspect();
}

void AspectCamera::CreateBackgroundCamera() {
    if (_backgroundCamera) return;
    auto& object = gameObject().world().CreateObject("Background Color Camera");
    auto& camera = object.AddComponent<engine::Camera>();
    _backgroundCamera = engine::RefTo(&camera);
    // Drawn first, beneath every camera, and sees nothing: it only clears to the bars' colour.
    camera.depth = -99.0f;
    camera.fieldOfView = 1.0f;
    camera.farClipPlane = 1.1f;
    camera.nearClipPlane = 1.0f;
    camera.cullingMask = 0;
    camera.depthTextureMode = engine::DepthTextureMode::None;
    camera.backgroundColor = glm::vec4(backgroundColor) / 255.0f;
    camera.renderingPath = engine::RenderingPath::VertexLit;
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.useOcclusionCulling = false;
}

void AspectCamera::UpdateScreenRate() {
    const engine::World& world = gameObject().world();
    // Both rates here are height over width, the inverse of aspectRate. For 480 x 800 the design
    // rate is 1.667. A square screen has 1.0, giving width 0.6 at x 0.2; a 1080 x 1920 screen has
    // 1.778, giving height 0.9375 at y 0.03125.
    const float designRate = aspect.y / aspect.x;
    const float screenRate = static_cast<float>(world.screenHeight) / static_cast<float>(world.screenWidth);
    engine::ViewportRect rect;
    if (designRate > screenRate) {
        const float width = screenRate / designRate;
        rect = {(1.0f - width) * 0.5f, 0.0f, width, 1.0f};
    } else {
        const float height = designRate / screenRate;
        rect = {0.0f, (1.0f - height) * 0.5f, 1.0f, height};
    }
    _camera->rect = rect;
}

// True when the aspect already matches the design, despite the name; OnFrame then has nothing to
// do.
bool AspectCamera::IsChangeAspect() const { return _camera->aspect() == aspectRate; }
