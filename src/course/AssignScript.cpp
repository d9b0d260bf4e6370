/*
 * Prepares all descendants of gameObject1 in a single call at start and keeps the one whose
 * preparation returned a body, so getTarget gives null until that has happened.
 */
#include "course/AssignScript.h"

#include <stdexcept>

#include "course/CoursePreparation.h"
#include "course/GetAllChildren.h"

engine::Transform* AssignScript::getTarget() const { return target ? &target->transform() : nullptr; }

void AssignScript::OnStart() {
    if (!gameObject1) throw std::runtime_error("AssignScript has no gameObject1");
    assing(*gameObject1);
}

void AssignScript::assing(engine::GameObject& gameobj) {
    for (engine::GameObject* o : GetAllChildren::GetAll(gameobj)) {
        if (coursepreparation::Prepare(*o)) target = o->ref();
    }
}
