#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/World.h"
#include "platform/ui/TextLabel.h"

// What a screen cannot do without: an empty setting or a missing object throws, naming it, so that only the
// handler or routine that needed it ends.
namespace screens {

template <class T>
T& Required(const engine::Ref<T>& ref, std::string_view what) {
    if (!ref) throw std::runtime_error(std::string(what) + " is missing");
    return *ref;
}

// The active object of that name, or empty.
inline engine::Ref<engine::GameObject> FindRef(engine::World& world, const std::string& name) {
    engine::GameObject* object = world.Find(name);
    return object ? object->ref() : engine::Ref<engine::GameObject>();
}

inline engine::GameObject& FindRequired(engine::World& world, const std::string& name) {
    engine::GameObject* object = world.Find(name);
    if (!object) throw std::runtime_error("no object named " + name);
    return *object;
}

// The text label of a scene object.
inline engine::TextLabel& LabelOf(const engine::Ref<engine::GameObject>& object, std::string_view what) {
    engine::TextLabel* label = Required(object, what).GetComponent<engine::TextLabel>();
    if (!label) throw std::runtime_error(std::string(what) + " has no text label");
    return *label;
}

}  // namespace screens
