#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Palette.h"

namespace engine {

// A symbol drawn in place of a button's text; the text stays what the button is called.
enum class ButtonIcon { None, Pause, Options, Help };

// A pressable rectangle centred on its object. A press and release of the pointer on it, or `click OBJECT` in
// an input script, sends `message` to `target`; while it is inactive or disabled it does nothing. A message
// that nothing on the target answers is logged as an error.
class Button : public Component {
    ENGINE_COMPONENT(Button)
  public:
    Button() = default;
    Button(std::string label, Ref<GameObject> to, std::string name)
        : text(std::move(label)), target(std::move(to)), message(std::move(name)) {}

    // Design pixels.
    glm::vec2 size{200.0f, 60.0f};
    std::string text;
    float fontSize = 28.0f;
    glm::vec4 color = palette::kButton;
    glm::vec4 textColor = palette::kInk;
    ButtonIcon icon = ButtonIcon::None;
    Ref<GameObject> target;
    std::string message;
    // Whether the gamepad's d-pad can move onto it; a button whose press A would repeat says no.
    bool padFocusable = true;

    // Whether a design-pixel point falls on the button.
    bool Contains(glm::vec2 design) const;
    // What a press does; a target that is gone is logged as a warning.
    void Click();

    const std::string* SnapshotText() const override { return &text; }
    void OnCreate() override;
};

}  // namespace engine
