#pragma once

#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// A screen element's slide: to height `y` (in world units, or in the element's parent's design pixels when
// `local`) over `time` seconds after `delay`, then `done` goes to the object that started it.
struct Slide {
    float y = 0.0f;
    bool local = false;
    float time = 1.0f;
    float delay = 0.0f;
    std::string done;
};

// Starts the slide of `element` for `notified`; a missing element throws, naming `what`.
void SlideIn(const engine::Ref<engine::GameObject>& element, std::string_view what, const Slide& slide,
             engine::GameObject& notified);
