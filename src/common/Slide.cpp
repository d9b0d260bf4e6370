/*
 * Translates a Slide into a tween on the element, after checking that the element is there.
 */
#include "common/Slide.h"

#include <stdexcept>

#include "platform/tween/Tweens.h"

void SlideIn(const engine::Ref<engine::GameObject>& element, std::string_view what, const Slide& slide,
             engine::GameObject& notified) {
    if (!element) throw std::runtime_error(std::string(what) + " missing");
    engine::TweenSpec move;
    move.y = slide.y;
    move.local = slide.local;
    move.time = slide.time;
    move.delay = slide.delay;
    move.onComplete = slide.done;
    // The completion goes to the object that asked for the slide, not to the element that moves.
    move.target = notified.ref();
    engine::Tweens::MoveTo(*element, move);
}
