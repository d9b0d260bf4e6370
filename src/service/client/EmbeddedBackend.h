#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/services/ServicesBackend.h"
#include "service/Clock.h"
#include "service/GamesService.h"
#include "service/client/Catalogue.h"
#include "service/client/LocalAccount.h"

namespace service {

// The games service in the game's own process, on records.db: the game is its one player, with an account
// made on first sign-in. Answers come within the call: the work is a few statements on the local file.
class EmbeddedBackend : public engine::ServicesBackend {
  public:
    // Unix milliseconds: when achievements are unlocked and scores achieved.
    using Clock = std::function<int64_t()>;

    // `playerName` names a new account.
    EmbeddedBackend(Catalogue catalogue, std::string playerName, Clock clock = UnixMs);

    void SignIn(SignedIn done) override;
    void Unlock(const std::string& achievementId, Done done) override;
    void PostScore(const std::string& leaderboardId, int64_t score, Done done) override;
    std::vector<std::string> UnlockedAchievements() override;
    std::vector<std::pair<std::string, int64_t>> BestScores() override;

  private:
    // Runs `work` on the service in records.db, in one transaction, and hands it to lasting storage; false,
    // after logging why, when records.db fails. A refused request is false too, told only by the client's
    // failure line.
    bool WithService(const char* what, const std::function<void(GamesService&)>& work);
    // The account in records.db, made now if there is none (or the service there does not know it).
    std::optional<Player> Account(GamesService& games);
    // Brings the achievements and best scores that the game kept before it had a service into the account.
    void TakeOverLocalProfile(engine::Database& db, GamesService& games, int64_t player);
    std::optional<int64_t> KeptPlayer();

    Catalogue catalogue_;
    std::string playerName_;
    Clock clock_;
    LocalAccount account_{LocalAccount::kEmbedded};
    std::optional<int64_t> signedIn_;
};

}  // namespace service
