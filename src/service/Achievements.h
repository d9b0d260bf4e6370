#pragma once

#include <cstdint>
#include <vector>

#include "service/Sql.h"

namespace service {

struct Unlocked {
    int checkpoint = 0;
    int64_t unlockedAt = 0;  // Unix milliseconds
};

// One achievement per checkpoint, unlocked once: a second unlock keeps the first one's time.
class Achievements {
  public:
    explicit Achievements(Sql& sql) : sql_(sql) {}

    // The time the player has had it since. Throws Refusal for a checkpoint outside 1 to 26.
    int64_t Unlock(int64_t player, int checkpoint, int64_t unixMs);
    // In checkpoint order.
    std::vector<Unlocked> Of(int64_t player);
    // How many players have each achievement, index 0 for checkpoint 1.
    std::vector<int64_t> Holders();

  private:
    Sql& sql_;
};

}  // namespace service
