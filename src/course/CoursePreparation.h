#pragma once

namespace engine {
class GameObject;
class RigidBody;
}  // namespace engine

// What the course preparation does to each object of the course.
namespace coursepreparation {

// The object named "Ball" gets, in this order, a sphere collider, its controller TouchListener, the records
// component SaveScript and a rigid body, and goes to the ball layer 8; its body is returned. Every other
// object gets a mesh collider and the static mark, and null is returned.
engine::RigidBody* Prepare(engine::GameObject& object);

}  // namespace coursepreparation
