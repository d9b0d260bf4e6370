/*
 * Decides by exact name alone whether an object becomes the moving ball or a fixed piece of the
 * course.
 */
#include "course/CoursePreparation.h"

#include "common/GameLayers.h"
#include "course/TouchListener.h"
#include "platform/core/GameObject.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "progress/SaveScript.h"

namespace coursepreparation {

engine::RigidBody* Prepare(engine::GameObject& object) {
    if (object.name() != "Ball") {
        object.AddComponent<engine::MeshCollider>();
        object.setStatic(true);
        return nullptr;
    }
    object.AddComponent<engine::SphereCollider>();
    object.AddComponent<TouchListener>();
    object.AddComponent<SaveScript>();
    auto& body = object.AddComponent<engine::RigidBody>();
    object.setLayer(gamelayers::kBall);
    // The object keeps the body. Callers use the pointer to recognise the ball, and GameScript
    // also to hold its gravity back.
    return &body;
}

}  // namespace coursepreparation
