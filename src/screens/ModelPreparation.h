#pragma once

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

// What the stage-select screens do to each object of their course model: the object named "Ball" goes to the
// ball layer 8 (it gets no body: the select ball only stands where it is put), every other object gets a mesh
// collider and the static mark. Returns whether the object was the ball.
bool PrepareModelObject(engine::GameObject& object);

// Every descendant of `root`, depth first, each before its own children; held as references, since the
// preparation takes them over several frames.
std::vector<engine::Ref<engine::GameObject>> ModelObjects(engine::GameObject& root);
