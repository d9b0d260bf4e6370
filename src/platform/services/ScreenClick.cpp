/*
 * Looks for a fresh press among the mouse button, the touches and the UI actions of the frame. It
 * only reads the input and takes nothing from it.
 */
#include "platform/services/ScreenClick.h"

#include <algorithm>

namespace engine {

bool ScreenClicked(const Input& input) {
    const auto& touches = input.touches();
    const auto& actions = input.actions();
    return input.GetMouseButtonDown() ||
           std::any_of(touches.begin(), touches.end(),
                       [](const Touch& t) { return t.phase == TouchPhase::Began; }) ||
           std::any_of(actions.begin(), actions.end(),
                       [](const UiAction& a) { return a.kind == UiAction::Kind::Click; });
}

}  // namespace engine
