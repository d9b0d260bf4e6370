#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// The signed-in player, as the game-services client reports it.
struct ServicesAccount {
    std::string userName;
    std::string userId;
};

// What stands behind the game-services client: the games service, in this process or on a server. Calls come
// from the main thread; an answer may come within the call or from a later Poll, never from another thread.
// Achievements and leaderboards go by the game's own identifiers.
class ServicesBackend {
  public:
    using Done = std::function<void(bool success)>;
    using SignedIn = std::function<void(std::optional<ServicesAccount>)>;

    virtual ~ServicesBackend() = default;

    // Proves the player's account, making one on first use; none when refused or out of reach.
    virtual void SignIn(SignedIn done) = 0;
    virtual void Unlock(const std::string& achievementId, Done done) = 0;
    virtual void PostScore(const std::string& leaderboardId, int64_t score, Done done) = 0;
    // The player's, as far as known here, sorted by identifier.
    virtual std::vector<std::string> UnlockedAchievements() = 0;
    virtual std::vector<std::pair<std::string, int64_t>> BestScores() = 0;
    // Hands over the answers that have come in since the last call.
    virtual void Poll() {}
};

}  // namespace engine
