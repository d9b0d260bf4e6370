/*
 * Readies a course model's objects for the select screens, one call per object from the list that
 * ModelObjects collects.
 */
#include "screens/ModelPreparation.h"

#include "common/GameLayers.h"
#include "course/GetAllChildren.h"
#include "platform/core/GameObject.h"
#include "platform/physics/MeshCollider.h"

bool PrepareModelObject(engine::GameObject& object) {
    // The exact name decides: a renamed ball would get a collider and the static mark.
    if (object.name() == "Ball") {
        object.setLayer(gamelayers::kBall);
        return true;
    }
    object.AddComponent<engine::MeshCollider>();
    object.setStatic(true);
    return false;
}

std::vector<engine::Ref<engine::GameObject>> ModelObjects(engine::GameObject& root) {
    std::vector<engine::Ref<engine::GameObject>> objects;
    for (engine::GameObject* object : GetAllChildren::GetAll(root)) objects.push_back(object->ref());
    return objects;
}
