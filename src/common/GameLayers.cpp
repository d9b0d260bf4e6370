/*
 * Ties the layer numbers to names, which a search by layer name depends on.
 */
#include "common/GameLayers.h"

#include "platform/core/World.h"

namespace gamelayers {

void Register(engine::World& world) {
    world.NameLayer(kBall, "Ball");
    world.NameLayer(kOtherBallDelete, kOtherBallDeleteName);
}

}  // namespace gamelayers
