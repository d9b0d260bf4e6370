/*
 * Turns a 64-bit hash into zero-padded text of fixed width, so 255 becomes 00000000000000ff.
 */
#include "platform/core/Fnv.h"

#include <fmt/core.h>

namespace engine {

std::string HexDigest(uint64_t hash) { return fmt::format("{:016x}", hash); }

}  // namespace engine
