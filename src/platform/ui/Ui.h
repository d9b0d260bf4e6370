#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/ServiceOrder.h"
#include "platform/core/Subsystem.h"
#include "platform/input/Input.h"

namespace engine {

class Button;
class GameObject;
class World;

// Turns this frame's presses into button clicks, at the start of the frame the input arrives (after the start
// hooks, before physics and frame hooks). Scripted requests (`click`, `dialog yes|no`) go first, in their
// order, then the pointer: the mouse's primary button and touch 0. A button is clicked when the pointer goes
// down and comes up on it. While the confirmation dialog is open only its buttons respond.
// The requests stay in the input for the other services to read. A shown modal panel works like the dialog.
// The gamepad's d-pad moves a focus between the buttons on the screen and A presses the focused one; Escape
// or B answers the open dialog with its cancel button.
class Ui : public Subsystem {
  public:
    static constexpr int kOrder = kOrderInputUi;
    explicit Ui(World& world) : world_(world) {}

    void BeginFrame() override;
    // The dialog or a modal panel is open: the screens below should not act on keys.
    bool modalOpen() const { return ModalRoot() != nullptr; }
    // The button the gamepad would press, if any.
    const Button* focused() const { return FocusedButton(); }
    // The pointer's gesture under way went down on a button: it is the UI's up to the frame of its release,
    // that frame included, and the game should not take it for its own.
    bool holdsPointer() const { return holdsPointer_; }
    // The button the pointer went down on and still holds, and the one the desktop's mouse is over.
    const Button* held() const { return pressed_.get(); }
    const Button* hovered() const { return hovered_.get(); }
    // How far a button is pushed in, 0 to 1: it sinks while held and springs back after any click (pointer,
    // script or gamepad), in a few hundredths of a second.
    float PressDepth(const Button& button) const { return animated_.get() == &button ? depth_ : 0.0f; }

  private:
    void Dispatch(const UiAction& action);
    void ClickByName(const std::string& name);
    void AnswerDialog(bool yes, const char* verb);
    void CancelDialog();
    void Pointer();
    void Press(glm::vec2 screen);
    void Release(glm::vec2 screen);
    Button* ButtonAt(glm::vec2 screen) const;
    bool Reachable(const Button& button) const;
    // The open dialog's or the top modal panel's object, if any.
    GameObject* ModalRoot() const;
    std::vector<GameObject*> Pressable() const;
    std::vector<Button*> Focusable() const;
    void Pad();
    Button* FocusedButton() const;
    void Click(Button& button);
    void Animate();

    World& world_;
    Ref<Button> pressed_;
    Ref<Button> focused_;
    Ref<Button> hovered_;
    Ref<Button> animated_;
    float depth_ = 0.0f;
    glm::vec2 lastMouse_{0.0f};
    int mouseMoves_ = 0;
    bool touchDown_ = false;
    bool holdsPointer_ = false;
    bool gestureEnded_ = false;
};

}  // namespace engine
