#pragma once

#include <chrono>
#include <cstdint>

namespace service {

// Now, in Unix milliseconds: the time unlocks and scores are dated with.
inline int64_t UnixMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace service
