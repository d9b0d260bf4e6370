#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "service/GamesService.h"
#include "service/http/RateLimiter.h"

namespace service {

struct HttpRequest {
    std::string method;
    std::string path;
    std::map<std::string, std::string> query;
    std::string authorization;  // the Authorization header's value
    std::string body;
    std::string address;  // the client's
};

struct HttpResponse {
    int status = 200;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

// What one client may ask for (docs/api.md gives the figures).
struct HttpLimits {
    size_t maxBodyBytes = size_t{64} * 1024;
    // A headless test plays a whole course in a fraction of a second: a burst holds a run's requests.
    double addressPerSecond = 20, addressBurst = 240;
    double playerPerSecond = 5, playerBurst = 120;
    double accountsPerSecond = 0.1, accountsBurst = 5;
};

// The service's HTTP API (docs/api.md), apart from the transport: a request in, a response out. Thread-safe:
// requests reach the service one at a time.
class HttpApi {
  public:
    using Clock = std::function<int64_t()>;

    // `wallClock` in Unix milliseconds dates unlocks and scores; `steadyClock` in milliseconds paces rates.
    HttpApi(GamesService& games, HttpLimits limits, Clock wallClock, Clock steadyClock);

    HttpResponse Handle(const HttpRequest& request);
    const HttpLimits& limits() const { return limits_; }

  private:
    HttpResponse Route(const HttpRequest& request, const std::vector<std::string>& path);
    // The account the bearer token proves, or none.
    std::optional<Player> Bearer(const HttpRequest& request);
    HttpResponse CreatePlayer(const HttpRequest& request);
    HttpResponse Me(const Player& player);
    HttpResponse Rename(const Player& player, const HttpRequest& request);
    HttpResponse Unlock(const Player& player, const std::string& achievement);
    HttpResponse PostScore(const Player& player, const std::string& board, const HttpRequest& request);
    HttpResponse AchievementShares();
    HttpResponse Leaderboard(const std::string& board, const HttpRequest& request);

    GamesService& games_;
    HttpLimits limits_;
    Clock wallClock_;
    Clock steadyClock_;
    std::mutex serviceMutex_;
    RateLimiter byAddress_;
    RateLimiter byPlayer_;
    RateLimiter accounts_;
};

}  // namespace service
