/*
 * Wraps scene searches so that a missing object either becomes an empty reference or an exception
 * with its name. The raw pointers from the world are checked here, before a caller can use them.
 */
#include "common/Lookup.h"

namespace lookup {

engine::Ref<engine::GameObject> FindRef(engine::World& world, const std::string& name) {
    engine::GameObject* object = world.Find(name);
    return object ? object->ref() : engine::Ref<engine::GameObject>();
}

engine::GameObject& FindRequired(engine::World& world, const std::string& name) {
    engine::GameObject* object = world.Find(name);
    if (!object) throw std::runtime_error("no object named " + name);
    return *object;
}

engine::Ref<engine::TextLabel> FindLabel(engine::World& world, const std::string& name) {
    // Only the object is required; a missing label passes through as a null pointer and shows up
    // when the reference is used.
    return engine::RefTo(FindRequired(world, name).GetComponent<engine::TextLabel>());
}

engine::Ref<engine::TextLabel> LabelRef(const engine::Ref<engine::GameObject>& object) {
    return object ? engine::RefTo(object->GetComponent<engine::TextLabel>())
                  : engine::Ref<engine::TextLabel>();
}

engine::TextLabel& LabelOf(const engine::Ref<engine::GameObject>& object, std::string_view what) {
    // Required throws first for an empty reference, so the message below always means an object
    // without a label.
    engine::TextLabel* label = Required(object, what).GetComponent<engine::TextLabel>();
    if (!label) throw std::runtime_error(std::string(what) + " has no text label");
    return *label;
}

}  // namespace lookup
