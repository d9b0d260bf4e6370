/*
 * Registers the object's transform for interpolation while enabled; disabling tolerates a world
 * that has no Interpolation service.
 */
#include "platform/render/Interpolated.h"

#include "platform/core/World.h"
#include "platform/render/Interpolation.h"

namespace engine {

void Interpolated::OnEnable() { gameObject().world().Service<Interpolation>().Track(transform()); }

void Interpolated::OnDisable() {
    if (auto* interpolation = gameObject().world().FindService<Interpolation>())
        interpolation->Untrack(transform());
}

}  // namespace engine
