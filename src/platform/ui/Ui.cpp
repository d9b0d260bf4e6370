/*
 * Decides which button a press belongs to and clicks it, once a frame and in a fixed order:
 * scripted requests, the dialog's cancel keys, pointer, gamepad, then the press animation.
 * Pointer, script and gamepad presses meet in Click, while dialog requests and cancel keys go
 * straight to the dialog's Answer. ModalRoot is the shared gate: hit testing, scripted clicks and
 * gamepad focus all consult it, so an open dialog or modal panel limits each of them alike.
 * Buttons are held through Ref members between frames and fetched again at each use.
 */
#include "platform/ui/Ui.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <utility>

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ConfirmDialog.h"
#include "platform/ui/Panel.h"

namespace engine {
namespace {

// Times for the full travel in and out. With frames of 0.02 s a held button sinks by 0.02 / 0.06,
// so it is fully in after three frames, and comes back in seven.
constexpr float kPressSeconds = 0.06f;
constexpr float kReleaseSeconds = 0.14f;

bool Under(const GameObject& object, const GameObject& root) {
    // The walk starts at the object itself, so a root counts as being under itself.
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (&t->gameObject() == &root) return true;
    }
    return false;
}

}  // namespace

void Ui::BeginFrame() {
    // A handler may touch the input; walk a copy.
    auto actions = world_.input().actions();
    for (const UiAction& action : actions) Dispatch(action);
    CancelDialog();
    Pointer();
    Pad();
    // Last, so that the held button and the hover reflect what this frame's presses have already
    // opened or closed.
    Animate();
}

void Ui::Click(Button& button) {
    // Set to fully pressed before the handler runs. A scripted or gamepad click never holds the
    // button down, so without this it would show no movement.
    animated_ = RefTo(&button);
    depth_ = 1.0f;
    button.Click();
}

void Ui::Animate() {
    const Input& input = world_.input();
    // Only a mouse that moves is one the player holds: the window system's first report of where the pointer
    // stands, as the window opens under it, says nothing.
    if (input.mousePosition() != lastMouse_) {
        lastMouse_ = input.mousePosition();
        // Counts changes of position and stops at 2, the number hovering needs. The first change
        // is the initial report; from the second on the mouse counts as moved by the player.
        mouseMoves_ = std::min(mouseMoves_ + 1, 2);
    }
    const bool hovering = mouseMoves_ >= 2 && world_.platform == RuntimePlatform::Desktop;
    hovered_ = RefTo(hovering ? ButtonAt(input.mousePosition()) : nullptr);
    Button* held = pressed_.get();
    // Only one button is animated at a time. A newly held one starts from 0, and the one before it
    // loses its remaining depth at once.
    if (held && held != animated_.get()) {
        animated_ = RefTo(held);
        depth_ = 0.0f;
    }
    // The clock may be held (pause): the frame's own length still runs.
    const float dt = world_.deltaTime();
    if (held && held == animated_.get()) {
        depth_ = std::min(1.0f, depth_ + dt / kPressSeconds);
    } else {
        // After a release the button stays in animated_ while its depth runs down to 0, which is
        // what lets it spring back.
        depth_ = std::max(0.0f, depth_ - dt / kReleaseSeconds);
    }
}

void Ui::CancelDialog() {
    Input& input = world_.input();
    auto* dialog = world_.FindService<ConfirmDialog>();
    if (!dialog || !dialog->isOpen()) return;
    if (!input.GetKeyDown(Key::Escape) && !input.GetPadButtonDown(PadButton::B)) return;
    // The key is the dialog's: the screen below must not take it for its own back key.
    input.Capture();
    dialog->Answer(false);
}

void Ui::Dispatch(const UiAction& action) {
    switch (action.kind) {
        case UiAction::Kind::Click:
            // A scripted click obeys pointer capture as a real one does: while the pointer is
            // captured it is dropped without a log line.
            if (!world_.input().pointerCaptured()) ClickByName(action.target);
            break;
        case UiAction::Kind::DialogYes:
            AnswerDialog(true, "dialog yes");
            break;
        case UiAction::Kind::DialogNo:
            AnswerDialog(false, "dialog no");
            break;
        case UiAction::Kind::AdClose:
            break;  // the ad client's
    }
}

void Ui::ClickByName(const std::string& name) {
    GameObject* object = world_.Find(name);
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    if (!button || !button->isActiveAndEnabled()) {
        Log::Warning("click " + name + ": no active button of that name");
        return;
    }
    // Reachable fails only when ModalRoot returned an object, so the message below can read the
    // name without a null check.
    if (!Reachable(*button)) {
        auto* dialog = world_.FindService<ConfirmDialog>();
        Log::Warning("click " + name + ": " +
                     (dialog && dialog->isOpen() ? std::string("the confirmation dialog is open")
                                                 : "covered by " + ModalRoot()->name()));
        return;
    }
    Click(*button);
}

void Ui::AnswerDialog(bool yes, const char* verb) {
    auto* dialog = world_.FindService<ConfirmDialog>();
    if (!dialog || !dialog->isOpen()) {
        Log::Warning(std::string(verb) + ": no confirmation dialog is open");
        return;
    }
    dialog->Answer(yes);
}

void Ui::Pointer() {
    // The hold is dropped one frame after the gesture ends. With a release in frame 10,
    // holdsPointer() is still true for the game in frame 10 and turns false in frame 11, unless a
    // new press sets it again.
    if (std::exchange(gestureEnded_, false)) holdsPointer_ = false;
    const Input& input = world_.input();
    // Down is handled before up, so a press and release that arrive in the same frame still make a
    // click.
    if (input.GetMouseButtonDown()) Press(input.mousePosition());
    if (input.GetMouseButtonUp()) Release(input.mousePosition());
    for (const Touch& touch : input.touches()) {
        if (touch.fingerId != 0) continue;
        switch (touch.phase) {
            case TouchPhase::Began:
                touchDown_ = true;
                Press(touch.position);
                break;
            case TouchPhase::Ended:
                // A touch whose start went to an overlay that held the pointer clicks where it ends.
                if (!touchDown_) Press(touch.position);
                touchDown_ = false;
                Release(touch.position);
                break;
            case TouchPhase::Canceled:
                touchDown_ = false;
                // A canceled touch forgets its button without clicking it, but ends the gesture as
                // a release does.
                pressed_.reset();
                gestureEnded_ = true;
                break;
            default:
                break;
        }
    }
}

void Ui::Press(glm::vec2 screen) {
    pressed_ = RefTo(ButtonAt(screen));
    // A press that hits no button leaves the gesture to the game.
    holdsPointer_ = static_cast<bool>(pressed_);
}

void Ui::Release(glm::vec2 screen) {
    Button* button = pressed_.get();
    // Cleared before the click, so that code run by the handler no longer sees the button as held.
    // Only the two ends of the gesture are compared: sliding off the button and back onto it still
    // clicks.
    pressed_.reset();
    gestureEnded_ = true;
    if (button && ButtonAt(screen) == button) Click(*button);
}

Button* Ui::ButtonAt(glm::vec2 screen) const {
    glm::vec2 design = Canvas::ScreenToDesign(world_, screen);
    auto objects = Pressable();
    // The last one drawn is on top.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        Button* button = (*it)->GetComponent<Button>();
        if (button && button->isActiveAndEnabled() && button->Contains(design)) return button;
    }
    return nullptr;
}

bool Ui::Reachable(const Button& button) const {
    GameObject* root = ModalRoot();
    return !root || Under(button.gameObject(), *root);
}

GameObject* Ui::ModalRoot() const {
    auto* dialog = world_.FindService<ConfirmDialog>();
    // The dialog is asked first, so it wins over modal panels wherever they stand in the draw
    // order. Among panels, the active one drawn last wins.
    if (dialog && dialog->isOpen()) return dialog->root();
    auto objects = Canvas::DrawOrder(world_);
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        Panel* panel = (*it)->GetComponent<Panel>();
        if (panel && panel->modal && panel->isActiveAndEnabled()) return *it;
    }
    return nullptr;
}

std::vector<GameObject*> Ui::Pressable() const {
    GameObject* root = ModalRoot();
    return root ? Canvas::Subtree(*root) : Canvas::DrawOrder(world_);
}

std::vector<Button*> Ui::Focusable() const {
    // The far corner of the screen in design units. The comparison below takes its absolute values
    // as half extents around the origin: if it maps to (240, -400), a button at x = 300 is left
    // out. Only a button's position is tested, not its edges.
    glm::vec2 half = Canvas::ScreenToDesign(
        world_, glm::vec2(static_cast<float>(world_.screenWidth), static_cast<float>(world_.screenHeight)));
    std::vector<Button*> buttons;
    for (GameObject* object : Pressable()) {
        Button* button = object->GetComponent<Button>();
        if (!button || !button->isActiveAndEnabled() || !button->padFocusable) continue;
        glm::vec2 at = Canvas::DesignPosition(object->transform());
        // Buttons waiting off the screen (the goal menu before the goal) cannot be seen, so not chosen.
        if (std::abs(at.x) <= std::abs(half.x) && std::abs(at.y) <= std::abs(half.y))
            buttons.push_back(button);
    }
    return buttons;
}

Button* Ui::FocusedButton() const {
    Button* button = focused_.get();
    auto buttons = Focusable();
    // The stored focus is checked but not cleared. A button covered by a dialog stops being
    // focused and is focused again once the dialog closes, if no d-pad press chose another
    // meanwhile.
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end() ? button : nullptr;
}

void Ui::Pad() {
    const Input& input = world_.input();
    const std::pair<PadButton, glm::vec2> moves[] = {{PadButton::Up, {0, 1}},
                                                     {PadButton::Down, {0, -1}},
                                                     {PadButton::Left, {-1, 0}},
                                                     {PadButton::Right, {1, 0}}};
    for (const auto& [pad, direction] : moves) {
        if (!input.GetPadButtonDown(pad)) continue;
        auto buttons = Focusable();
        const Button* current = FocusedButton();
        if (!current) {
            // The first press picks the button at the top, leftmost first.
            auto top = std::min_element(buttons.begin(), buttons.end(), [](Button* a, Button* b) {
                glm::vec2 pa = Canvas::DesignPosition(a->transform()),
                          pb = Canvas::DesignPosition(b->transform());
                return pa.y != pb.y ? pa.y > pb.y : pa.x < pb.x;
            });
            if (top != buttons.end()) focused_ = RefTo(*top);
            continue;
        }
        glm::vec2 from = Canvas::DesignPosition(current->transform());
        Button* best = nullptr;
        float bestScore = 0.0f;
        for (Button* button : buttons) {
            glm::vec2 offset = Canvas::DesignPosition(button->transform()) - from;
            float along = glm::dot(offset, direction);
            // Skips the current button itself and those level with it or behind it in the pressed
            // direction.
            if (along <= 1.0f) continue;
            float across = std::abs(glm::dot(offset, glm::vec2(direction.y, direction.x)));
            // Sideways distance counts double, so buttons in line are preferred. Going right from
            // (0, 0), a button at (100, 0) scores 100 and one at (60, 50) scores 60 + 2 * 50 =
            // 160, so the first is chosen though the second is nearer.
            float score = along + 2.0f * across;
            if (!best || score < bestScore) {
                best = button;
                bestScore = score;
            }
        }
        // With nothing further in that direction the focus stays where it is; it does not wrap
        // round.
        if (best) focused_ = RefTo(best);
    }
    // Read after the moves, so A pressed in the same frame as the d-pad clicks the newly focused
    // button.
    if (input.GetPadButtonDown(PadButton::A)) {
        if (Button* button = FocusedButton()) Click(*button);
    }
}

}  // namespace engine
