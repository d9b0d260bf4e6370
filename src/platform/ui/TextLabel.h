#pragma once

#include <glm/vec4.hpp>
#include <string>

#include "platform/core/Component.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

// A line of text on the canvas; its object's local position is in design pixels.
class TextLabel : public Component {
    ENGINE_COMPONENT(TextLabel)
  public:
    TextLabel() = default;
    explicit TextLabel(std::string initial, float size = 32.0f) : text(std::move(initial)), fontSize(size) {}

    std::string text;
    float fontSize = 32.0f;
    glm::vec4 color{1.0f};
    TextAlign align = TextAlign::Center;

    const std::string* SnapshotText() const override { return &text; }
};

}  // namespace engine
