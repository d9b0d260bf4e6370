#pragma once

#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/vec2.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"

// Keeps its camera's picture at the design aspect ratio on any screen: the viewport shrinks to a centred
// rectangle, with bars above and below or left and right in the colour of one shared background camera.
class AspectCamera : public engine::Component {
    ENGINE_COMPONENT(AspectCamera)
  public:
    // The design size; only its ratio matters.
    glm::vec2 aspect{480.0f, 800.0f};
    // The bars' colour, 8 bits a channel.
    glm::u8vec4 backgroundColor{0, 0, 0, 255};

  private:
    float aspectRate = 0.0f;
    engine::Ref<engine::Camera> _camera;
    // One at a time for every instance; it goes with its scene, and the next scene's first instance makes
    // anew.
    static engine::Ref<engine::Camera> _backgroundCamera;

  public:
    void OnStart() override;
    void OnFrame() override;

  private:
    void CreateBackgroundCamera();
    void UpdateScreenRate();
    bool IsChangeAspect() const;
};
