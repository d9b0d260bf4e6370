/*
 * Goes through the GameSystem object to its SelectScript for the ball's transform, and returns a
 * Ref to its object instead of the raw pointer.
 */
#include "screens/SelectBall.h"

#include <stdexcept>

#include "screens/SelectScript.h"

engine::Ref<engine::GameObject> SelectBall(engine::World& world) {
    engine::GameObject* system = world.Find("GameSystem");
    SelectScript* script = system ? system->GetComponent<SelectScript>() : nullptr;
    if (!script) throw std::runtime_error("no SelectScript on GameSystem");
    engine::Transform* ball = script->getTarget();
    return ball ? ball->gameObject().ref() : engine::Ref<engine::GameObject>();
}
