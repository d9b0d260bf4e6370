#include "platform/ui/Ui.h"

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ConfirmDialog.h"

namespace engine {
namespace {

bool Under(const GameObject& object, const GameObject& root) {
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
    Pointer();
}

void Ui::Dispatch(const UiAction& action) {
    switch (action.kind) {
        case UiAction::Kind::Click:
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
    if (!Reachable(*button)) {
        Log::Warning("click " + name + ": the confirmation dialog is open");
        return;
    }
    button->Click();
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
    const Input& input = world_.input();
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
                pressed_.reset();
                break;
            default:
                break;
        }
    }
}

void Ui::Press(glm::vec2 screen) { pressed_ = RefTo(ButtonAt(screen)); }

void Ui::Release(glm::vec2 screen) {
    Button* button = pressed_.get();
    pressed_.reset();
    if (button && ButtonAt(screen) == button) button->Click();
}

Button* Ui::ButtonAt(glm::vec2 screen) const {
    glm::vec2 design = Canvas::ScreenToDesign(world_, screen);
    auto* dialog = world_.FindService<ConfirmDialog>();
    auto objects = dialog && dialog->isOpen() ? Canvas::Subtree(*dialog->root()) : Canvas::DrawOrder(world_);
    // The last one drawn is on top.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        Button* button = (*it)->GetComponent<Button>();
        if (button && button->isActiveAndEnabled() && button->Contains(design)) return button;
    }
    return nullptr;
}

bool Ui::Reachable(const Button& button) const {
    auto* dialog = world_.FindService<ConfirmDialog>();
    return !dialog || !dialog->isOpen() || Under(button.gameObject(), *dialog->root());
}

}  // namespace engine
