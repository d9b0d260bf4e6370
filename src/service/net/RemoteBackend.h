#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/ServicesBackend.h"
#include "service/client/Catalogue.h"
#include "service/client/LocalAccount.h"

namespace httplib {
class Client;
}

namespace service {

// The games service on a server (docs/api.md). Requests go out from a worker thread, one at a time and in
// order; their answers wait for Poll on the main thread, so the frame never waits for the network. The
// account's token is kept in records.db under the server's address.
class RemoteBackend : public engine::ServicesBackend {
  public:
    RemoteBackend(const std::string& url, Catalogue catalogue, std::string playerName);
    ~RemoteBackend() override;
    RemoteBackend(const RemoteBackend&) = delete;
    RemoteBackend& operator=(const RemoteBackend&) = delete;

    void SignIn(SignedIn done) override;
    void Unlock(const std::string& achievementId, Done done) override;
    void PostScore(const std::string& leaderboardId, int64_t score, Done done) override;
    // What the server said at sign-in, and what has been accepted since.
    std::vector<std::string> UnlockedAchievements() override;
    std::vector<std::pair<std::string, int64_t>> BestScores() override;
    void Poll() override;

  private:
    // Runs on the worker with its HTTP client; returns what to run on the main thread.
    using Job = std::function<std::function<void()>(httplib::Client&)>;

    void Send(Job job);
    void Work();
    // The token for requests; empty before the first sign-in.
    std::string Token();

    std::string url_;
    Catalogue catalogue_;
    std::string playerName_;
    LocalAccount account_;
    std::string token_;
    std::map<std::string, int64_t> bests_;
    std::vector<std::string> unlocked_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::vector<std::function<void()>> answers_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace service
