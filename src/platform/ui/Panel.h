#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/Component.h"

namespace engine {

// A filled rectangle centred on its object; the UI elements under it move with it.
class Panel : public Component {
    ENGINE_COMPONENT(Panel)
  public:
    Panel() = default;
    Panel(glm::vec2 panelSize, glm::vec4 panelColor) : size(panelSize), color(panelColor) {}

    // Design pixels.
    glm::vec2 size{480.0f, 800.0f};
    glm::vec4 color{0.0f, 0.0f, 0.0f, 0.5f};
    // Of its corners, in design pixels.
    float radius = 0.0f;
    // While it is shown, only the buttons under it respond (an options screen over the title), and the whole
    // window is dimmed beneath it.
    bool modal = false;
};

}  // namespace engine
