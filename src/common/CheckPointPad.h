#pragma once

#include <glm/vec3.hpp>

#include "platform/core/GameObject.h"

// Where the ball is put on a checkpoint: `height` above its pad, the child "CheckPoint". Throws when the
// checkpoint has no pad.
glm::vec3 AbovePad(engine::GameObject& checkpoint, float height);
