#include "course/GetAllChildren.h"

#include <stdexcept>

#include "platform/core/GameObject.h"

std::vector<engine::GameObject*> GetAllChildren::GetAll(engine::GameObject& obj) {
    std::vector<engine::GameObject*> allChildren;
    GetChildren(obj, allChildren);
    return allChildren;
}

void GetAllChildren::GetChildren(engine::GameObject& obj, std::vector<engine::GameObject*>& allChildren) {
    for (engine::Transform* child : obj.transform().children()) {
        engine::GameObject& c = child->gameObject();
        // The course is prepared object by object; an inactive one would be left without its collider.
        if (!c.activeInHierarchy())
            throw std::runtime_error("inactive object " + c.name() + " under " + obj.name());
        allChildren.push_back(&c);
        GetChildren(c, allChildren);
    }
}
