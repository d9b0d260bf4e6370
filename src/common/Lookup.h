#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/ui/TextLabel.h"

// How the game's components find what the scene must give them: an empty reference or a missing object
// throws, naming it, so that only the handler or routine that needed it ends.
namespace lookup {

template <class T>
T& Required(const engine::Ref<T>& ref, std::string_view what) {
    if (!ref) throw std::runtime_error(std::string(what) + " is missing");
    return *ref;
}

// The component of type T on `object`.
template <class T>
T& ComponentOf(const engine::Ref<engine::GameObject>& object, std::string_view what) {
    T* component = object ? object->GetComponent<T>() : nullptr;
    if (!component) throw std::runtime_error(std::string(what) + " is missing");
    return *component;
}

// The active object of that name, or empty.
engine::Ref<engine::GameObject> FindRef(engine::World& world, const std::string& name);

// The active object of that name; throws when there is none.
engine::GameObject& FindRequired(engine::World& world, const std::string& name);

// The label of the active object of that name; throws when there is no such object, and gives an empty
// reference for an object without a label.
engine::Ref<engine::TextLabel> FindLabel(engine::World& world, const std::string& name);

// The label of an object, or empty.
engine::Ref<engine::TextLabel> LabelRef(const engine::Ref<engine::GameObject>& object);

// The text label of a scene object; throws for an empty reference or an object without a label.
engine::TextLabel& LabelOf(const engine::Ref<engine::GameObject>& object, std::string_view what);

}  // namespace lookup
