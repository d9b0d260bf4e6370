#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <variant>

#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"

namespace engine {

// What the UI layers ask to be drawn, in screen pixels with the origin at the lower-left and y up.
struct UiRect {
    glm::vec2 min;
    glm::vec2 max;
    glm::vec4 color;
    // Nothing of the shape shows outside this area, when it has one.
    std::optional<ScreenArea> clip;
};

// Lines of text centred vertically on `anchor`; each line starts at, is centred on, or ends at anchor.x.
struct UiText {
    std::string text;
    glm::vec2 anchor;
    float size;
    glm::vec4 color;
    TextAlign align = TextAlign::Center;
    std::optional<ScreenArea> clip;
};

using UiShape = std::variant<UiRect, UiText>;

}  // namespace engine
