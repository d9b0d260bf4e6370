#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <variant>

#include "platform/ui/Button.h"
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
    // Screen pixels; 0 for square corners.
    float radius = 0.0f;
    // A vertical blend from `color` at the top to this at the bottom, when given.
    std::optional<glm::vec4> bottomColor;
};

// Lines of text centred vertically on `anchor`; each line starts at, is centred on, or ends at anchor.x.
struct UiText {
    std::string text;
    glm::vec2 anchor;
    float size;
    glm::vec4 color;
    TextAlign align = TextAlign::Center;
    std::optional<ScreenArea> clip;
    // A thin ring around each glyph when its alpha is above 0, so that the text reads on any background.
    glm::vec4 outline{0.0f};
};

// A drawn symbol of `size` screen pixels across, centred on `centre`.
struct UiIcon {
    ButtonIcon icon;
    glm::vec2 centre;
    float size;
    glm::vec4 color;
    std::optional<ScreenArea> clip;
    // What lies under the icon, for the holes of its shape.
    glm::vec4 background{0.0f};
};

using UiShape = std::variant<UiRect, UiText, UiIcon>;

}  // namespace engine
