#pragma once

#include <glm/vec2.hpp>

#include "platform/core/Ref.h"
#include "platform/core/ServiceOrder.h"
#include "platform/core/Subsystem.h"
#include "platform/input/Input.h"

namespace engine {

class Button;
class World;

// Turns this frame's presses into button clicks, at the start of the frame the input arrives (after the start
// hooks, before physics and frame hooks). Scripted requests (`click`, `dialog yes|no`) go first, in their
// order, then the pointer: the mouse's primary button and touch 0. A button is clicked when the pointer goes
// down and comes up on it. While the confirmation dialog is open only its buttons respond.
// The requests stay in the input for the other services to read.
class Ui : public Subsystem {
  public:
    static constexpr int kOrder = kOrderInputUi;
    explicit Ui(World& world) : world_(world) {}

    void BeginFrame() override;

  private:
    void Dispatch(const UiAction& action);
    void ClickByName(const std::string& name);
    void AnswerDialog(bool yes, const char* verb);
    void Pointer();
    void Press(glm::vec2 screen);
    void Release(glm::vec2 screen);
    Button* ButtonAt(glm::vec2 screen) const;
    bool Reachable(const Button& button) const;

    World& world_;
    Ref<Button> pressed_;
    bool touchDown_ = false;
};

}  // namespace engine
