#include "platform/ui/Button.h"

#include <cmath>

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Ui.h"

namespace engine {

bool Button::Contains(glm::vec2 design) const {
    glm::vec2 offset = design - Canvas::DesignPosition(transform());
    return std::abs(offset.x) <= size.x * 0.5f && std::abs(offset.y) <= size.y * 0.5f;
}

void Button::Click() {
    if (!isActiveAndEnabled()) return;
    if (!target) {
        Log::Warning("button " + name() + ": no target for " + message);
        return;
    }
    // A button is wired to a handler: a message nobody answers is a fault of the scene, not a choice.
    if (!target->Answers(message)) {
        Log::Error("button " + name() + ": nothing on " + target->name() + " answers " + message);
        return;
    }
    target->SendMessage(message);
}

void Button::OnCreate() { gameObject().world().Service<Ui>(); }

}  // namespace engine
