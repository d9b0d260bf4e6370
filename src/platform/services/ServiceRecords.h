#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/RecordsTables.h"

namespace engine {

// The local game-services profile: the player's id, the unlocked achievements and the best score of each
// leaderboard. They live in tables of their own in the current records database, so erasing the key-value
// entries leaves them; without a current store they live in a database of this session only.
// A failed read or write is logged as one error line.
class ServiceRecords {
  public:
    // The stored id of the local player; the first call makes one from the user name.
    std::string PlayerId(std::string_view userName);
    // False when the records cannot be written.
    bool Unlock(const std::string& achievementId);
    // Keeps the lower of the stored and the given score: the leaderboards rank times.
    bool PostScore(const std::string& leaderboardId, int64_t score);
    // Both sorted by identifier.
    std::vector<std::string> UnlockedAchievements();
    std::vector<std::pair<std::string, int64_t>> BestScores();

  private:
    // The database in use, with the tables in place.
    Database& Tables();
    std::string Where() const;

    static const char* const kSchema;
    RecordsTables tables_{kSchema};
};

}  // namespace engine
