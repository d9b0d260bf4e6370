#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/services/GameServices.h"

// Posts the player's progress to the game services: sign-in, the client's screens, one achievement and one
// time leaderboard per checkpoint and the total-time leaderboard. Requests are fire-and-forget: outcomes are
// only logged, and every bool result is false since no answer but a failure arrives within the call.
class GooglePlayGameService : public engine::Component {
    ENGINE_COMPONENT(GooglePlayGameService)
  public:
    // The outcome of the last completed sign-in, for every instance and across scenes.
    static bool IsLogin;
    bool AutoSignIn = false;

    void OnStart() override;

    void GooglePlayGamesActivate();
    bool GooglePlayGamesSignIn();
    void GooglePlayGamesSignOut();
    void GooglePlayGamesShowAchievement();
    void GooglePlayGamesShowLeaderboardAll();
    bool GooglePlayGamesSetAchievement(int32_t stage);
    bool GooglePlayGamesSetLeaderboard(int32_t stage, int64_t time);
    bool GooglePlayGamesSetLeaderboardALL(int64_t time);

  private:
    using Send = std::function<void(engine::GameServices::Completion)>;

    engine::GameServices& client() const;
    // Logs the identifier, sends the request with a handler that logs "<operation> successful|failed", and
    // returns the request's flag as it stands once sent.
    static bool Report(const std::string& id, const std::string& operation, const Send& send);
};
