/*
 * Hashes FLICKBALL_VERSION alone, so builds of equal version share a digest.
 */
#include "platform/replay/ReplayHooks.h"

#include "platform/core/Fnv.h"

namespace engine {

std::string SimulationDigest() { return HexDigest(Fnv1a64(FLICKBALL_VERSION)); }

}  // namespace engine
