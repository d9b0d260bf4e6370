#pragma once

#include <vector>

namespace engine {
class GameObject;
}

// Lists the descendants of a scene object, depth first, every object before its own descendants.
class GetAllChildren {
  public:
    // Every descendant of obj, without obj itself. Throws on meeting an inactive object.
    static std::vector<engine::GameObject*> GetAll(engine::GameObject& obj);
    static void GetChildren(engine::GameObject& obj, std::vector<engine::GameObject*>& allChildren);
};
