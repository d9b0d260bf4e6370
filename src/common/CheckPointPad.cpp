/*
 * Works out a place over a checkpoint from its pad's position, not from the checkpoint's own.
 */
#include "common/CheckPointPad.h"

#include <stdexcept>

glm::vec3 AbovePad(engine::GameObject& checkpoint, float height) {
    engine::Transform* pad = checkpoint.transform().Find("CheckPoint");
    if (!pad) throw std::runtime_error(checkpoint.name() + " has no child CheckPoint");
    return pad->position() + glm::vec3(0.0f, height, 0.0f);
}
