/*
 * Passes sign-in, achievements and leaderboard scores to the engine's game services. Each
 * reporting method looks up an identifier and gives Report a lambda that sends the request; Report
 * adds the logging and the result. Answers arrive through callbacks, so a returned bool holds only
 * what was known when the call returned.
 */
#include "online/GooglePlayGameService.h"

#include <fmt/core.h>

#include <memory>
#include <stdexcept>

#include "online/GooglePlayGameServiceID.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/World.h"

using engine::FormatBool;
using engine::Log;

namespace {

// Valid stages run from 0 to the table's size minus 1. Any other throws before a request is sent.
template <class Table>
std::string IdentifierOf(const Table& table, int32_t stage) {
    if (stage < 0 || static_cast<size_t>(stage) >= table.size()) {
        throw std::out_of_range(
            fmt::format("checkpoint {} has no game-services identifier (0 to {})", stage, table.size() - 1));
    }
    return std::string(table[static_cast<size_t>(stage)]);
}

}  // namespace

// Static, so every instance of the service shares one login state.
bool GooglePlayGameService::IsLogin = false;

void GooglePlayGameService::OnStart() {
    GooglePlayGamesActivate();
    if (AutoSignIn) GooglePlayGamesSignIn();
}

void GooglePlayGameService::GooglePlayGamesActivate() { client().Activate(); }

bool GooglePlayGameService::GooglePlayGamesSignIn() {
    // Shared with the callback, which may run after this method has returned. In that case the
    // method has already returned false, and IsLogin is what shows the later success.
    auto rtn = std::make_shared<bool>(false);
    engine::GameServices& services = client();
    // The callback holds services by reference, so that object must live until the answer arrives.
    services.Authenticate([rtn, &services](bool success) {
        Log::Info("login: " + FormatBool(success));
        if (success) {
            Log::Info("Authentication successful");
            Log::Info("Username: " + services.userName() + "\nUser ID: " + services.userId() +
                      "\nIsUnderage: " + FormatBool(services.underage()));
            *rtn = true;
            IsLogin = true;
        } else {
            Log::Info("Authentication failed");
            *rtn = false;
            IsLogin = false;
        }
    });
    return *rtn;
}

void GooglePlayGameService::GooglePlayGamesSignOut() { client().SignOut(); }

void GooglePlayGameService::GooglePlayGamesShowAchievement() { client().ShowAchievements(); }

void GooglePlayGameService::GooglePlayGamesShowLeaderboardAll() { client().ShowLeaderboards(); }

bool GooglePlayGameService::GooglePlayGamesSetAchievement(int32_t stage) {
    const std::string id = IdentifierOf(GooglePlayGameServiceID::AchievementID_CheckPoint, stage);
    // Capturing id by reference holds because Report calls the lambda before it returns; only done
    // may be kept for later.
    return Report(id, "GooglePlayGamesSetAchievement",
                  [&](auto done) { client().ReportProgress(id, 100.0, std::move(done)); });
}

bool GooglePlayGameService::GooglePlayGamesSetLeaderboard(int32_t stage, int64_t time) {
    const std::string id = IdentifierOf(GooglePlayGameServiceID::AchievementID_LeaderboardIDTime, stage);
    return Report(id, "GooglePlayGamesSetLeaderboard",
                  [&](auto done) { client().ReportScore(time, id, std::move(done)); });
}

bool GooglePlayGameService::GooglePlayGamesSetLeaderboardALL(int64_t time) {
    const std::string id(GooglePlayGameServiceID::AchievementID_LeaderboardIDTotalTime);
    return Report(id, "GooglePlayGamesSetLeaderboardALL",
                  [&](auto done) { client().ReportScore(time, id, std::move(done)); });
}

engine::GameServices& GooglePlayGameService::client() const {
    return gameObject().world().Service<engine::GameServices>();
}

// False means either that the request failed or that no answer has come yet; the log line tells
// them apart. The callback owns copies of operation and the result pointer, so a late answer still
// finds both.
bool GooglePlayGameService::Report(const std::string& id, const std::string& operation, const Send& send) {
    Log::Info(id);
    auto rtn = std::make_shared<bool>(false);
    send([rtn, operation](bool success) {
        Log::Info(operation + (success ? " successful" : " failed"));
        *rtn = success;
    });
    return *rtn;
}
