/*
 * Turns an HTTP request into calls on GamesService and their results into JSON. Handle checks the
 * body's size and the address's rate, then holds serviceMutex_ while Route picks the endpoint;
 * what belongs to one player must first pass Bearer and that player's own rate. Endpoints return
 * their own 404 and 429 answers, while a Refusal or SqlError thrown further down becomes 400 or
 * 503 in Handle.
 */
#include "service/http/HttpApi.h"

#include <iostream>
#include <nlohmann/json.hpp>

#include "service/ParseInt.h"
#include "service/Refusal.h"

namespace service {
namespace {

using nlohmann::json;

HttpResponse Json(int status, const json& body) { return {status, body.dump(), {}}; }

HttpResponse Error(int status, const std::string& message) { return Json(status, {{"error", message}}); }

HttpResponse Unauthorized() {
    HttpResponse response = Error(401, "a valid bearer token is needed");
    // HTTP has a 401 name the scheme that the client should use.
    response.headers.emplace_back("WWW-Authenticate", "Bearer");
    return response;
}

// "/v1/scores/x" gives v1, scores and x. A trailing slash adds an empty segment, so "/v1/players/"
// has three and does not match the two of "/v1/players". A path that does not begin with a slash
// gives none, which Route answers with 404.
std::vector<std::string> Segments(const std::string& path) {
    std::vector<std::string> segments;
    size_t start = 1;
    if (path.empty() || path[0] != '/') return segments;
    while (start <= path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        segments.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return segments;
}

// A JSON object body; throws Refusal for anything else.
json ObjectBody(const HttpRequest& request) {
    // With exceptions off, bad syntax comes back as a discarded value, so it meets the same
    // Refusal as valid JSON of another type.
    json body = json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) throw Refusal("the body is not a JSON object");
    return body;
}

std::string TextField(const json& body, const char* name) {
    const auto field = body.find(name);
    if (field == body.end() || !field->is_string())
        throw Refusal(std::string("\"") + name + "\" must be a string");
    return field->get<std::string>();
}

int64_t IntegerField(const json& body, const char* name) {
    const auto field = body.find(name);
    // The test is on the JSON type, not the value: 12 passes, but 12.0 is parsed as a
    // floating-point number and refused.
    if (field == body.end() || !field->is_number_integer()) {
        throw Refusal(std::string("\"") + name + "\" must be an integer");
    }
    return field->get<int64_t>();
}

// The player id goes out as text: a client that reads JSON numbers as doubles would round ids
// above 2^53.
json EntryJson(const BoardEntry& entry) {
    // No run stands behind a score until runs are verified.
    return {{"rank", entry.rank},         {"player_id", std::to_string(entry.playerId)},
            {"name", entry.name},         {"score_ms", entry.scoreMs},
            {"verified", entry.verified}, {"run_id", nullptr}};
}

}  // namespace

// `games` is held by reference and must outlive this object. The three limiters keep separate
// buckets: requests by address, requests by player, and new accounts by address.
HttpApi::HttpApi(GamesService& games, HttpLimits limits, Clock wallClock, Clock steadyClock)
    : games_(games),
      limits_(limits),
      wallClock_(std::move(wallClock)),
      steadyClock_(std::move(steadyClock)),
      byAddress_(limits.addressPerSecond, limits.addressBurst),
      byPlayer_(limits.playerPerSecond, limits.playerBurst),
      accounts_(limits.accountsPerSecond, limits.accountsBurst) {}

HttpResponse HttpApi::Handle(const HttpRequest& request) {
    // Checked before the rate, so an oversized request costs its address nothing.
    if (request.body.size() > limits_.maxBodyBytes) return Error(413, "the body is larger than the limit");
    if (!byAddress_.Take(request.address, steadyClock_()))
        return Error(429, "too many requests from this address");
    try {
        const std::vector<std::string> path = Segments(request.path);
        // Held for the whole of Route, answer included. The size and rate checks come before it,
        // so a request they refuse does not wait for the service; the limiter has a lock of its
        // own.
        std::lock_guard lock(serviceMutex_);
        return Route(request, path);
    } catch (const Refusal& e) {
        return Error(400, e.what());
    } catch (const SqlError& e) {
        // The database's message goes to the server's error stream only; the client gets a fixed
        // text.
        std::cerr << "flickball-server: database: " << e.what() << std::endl;
        return Error(503, "the database is not available");
    }
}

HttpResponse HttpApi::Route(const HttpRequest& request, const std::vector<std::string>& path) {
    const std::string& method = request.method;
    const size_t n = path.size();
    if (n < 2 || path[0] != "v1") return Error(404, "no such resource");
    const std::string& resource = path[1];
    if (n == 2 && resource == "health" && method == "GET") return Json(200, {{"status", "ok"}});
    if (n == 2 && resource == "players" && method == "POST") return CreatePlayer(request);
    if (n == 2 && resource == "achievements" && method == "GET") return AchievementShares();
    if (n == 3 && resource == "leaderboards" && method == "GET") return Leaderboard(path[2], request);

    // The endpoints that need an account are matched before the token is looked at, so an unknown
    // path gets 404 rather than 401 and costs no lookup of the player. A new endpoint of this kind
    // must be added both here and to the dispatch below.
    const bool mine =
        (n == 3 && resource == "players" && path[2] == "me" && method == "GET") ||
        (n == 4 && resource == "players" && path[2] == "me" && path[3] == "name" && method == "PUT") ||
        (n == 3 && resource == "achievements" && method == "POST") ||
        (n == 3 && resource == "scores" && method == "POST");
    if (!mine) return Error(404, "no such resource");
    const auto player = Bearer(request);
    if (!player) return Unauthorized();
    // Keyed by player, so one account shares its allowance across all its addresses. It is taken
    // before the achievement or board name is checked: a request with an unknown name counts too.
    if (!byPlayer_.Take(std::to_string(player->id), steadyClock_())) {
        return Error(429, "too many requests for this player");
    }
    if (resource == "achievements") return Unlock(*player, path[2]);
    if (resource == "scores") return PostScore(*player, path[2], request);
    // Only the two players endpoints are left here, and the length tells them apart: four segments
    // for the name, three for "me".
    if (n == 4) return Rename(*player, request);
    return Me(*player);
}

std::optional<Player> HttpApi::Bearer(const HttpRequest& request) {
    constexpr std::string_view kScheme = "Bearer ";
    const std::string_view header = request.authorization;
    // An empty header fails this test as well, and Route answers none with 401.
    if (!header.starts_with(kScheme)) return std::nullopt;
    return games_.players.Authenticate(header.substr(kScheme.size()));
}

HttpResponse HttpApi::CreatePlayer(const HttpRequest& request) {
    const std::string name = TextField(ObjectBody(request), "name");
    // Taken after the body is read, so a malformed one does not use up an account. With the
    // default limits an address can make 5 in a burst, then one every 10 seconds, as 0.1 a second
    // refills.
    if (!accounts_.Take(request.address, steadyClock_()))
        return Error(429, "too many new players from this address");
    const NewPlayer made = games_.players.Create(name, wallClock_());
    // The only answer that carries the token; the client has to keep it from here.
    return Json(201, {{"player_id", std::to_string(made.player.id)}, {"token", made.token}});
}

HttpResponse HttpApi::Me(const Player& player) {
    // Made as an empty array because a default json value would go out as null for a player with
    // no achievements; bests is made an object for the same reason.
    json achievements = json::array();
    for (const Unlocked& unlocked : games_.achievements.Of(player.id)) {
        achievements.push_back(
            {{"id", AchievementName(unlocked.checkpoint)}, {"unlocked_at", unlocked.unlockedAt}});
    }
    json bests = json::object();
    for (const auto& [board, best] : games_.leaderboards.BestsOf(player.id)) bests[BoardName(board)] = best;
    return Json(200, {{"player_id", std::to_string(player.id)},
                      {"name", player.name},
                      {"achievements", achievements},
                      {"bests", bests}});
}

HttpResponse HttpApi::Rename(const Player& player, const HttpRequest& request) {
    const std::string name = TextField(ObjectBody(request), "name");
    games_.players.Rename(player.id, name);
    return Json(200, {{"player_id", std::to_string(player.id)}, {"name", name}});
}

HttpResponse HttpApi::Unlock(const Player& player, const std::string& achievement) {
    const auto checkpoint = ParseAchievement(achievement);
    if (!checkpoint) return Error(404, "no such achievement");
    // The answer gives the time that Unlock returns, which need not be the one passed in.
    const int64_t since = games_.achievements.Unlock(player.id, *checkpoint, wallClock_());
    return Json(200, {{"id", achievement}, {"unlocked_at", since}});
}

HttpResponse HttpApi::PostScore(const Player& player, const std::string& board, const HttpRequest& request) {
    const auto id = ParseBoard(board);
    if (!id) return Error(404, "no such board");
    const int64_t score = IntegerField(ObjectBody(request), "score_ms");
    // The answer repeats the score just posted, even when `improved` is false, and gives rank 0
    // when RankOf has none.
    const bool improved = games_.leaderboards.Post(*id, player.id, score, false, wallClock_());
    const int64_t now = wallClock_();
    return Json(200, {{"board", board},
                      {"score_ms", score},
                      {"improved", improved},
                      {"verified", false},
                      {"rank", games_.leaderboards.RankOf(*id, Window::All, now, player.id).value_or(0)}});
}

HttpResponse HttpApi::AchievementShares() {
    const int64_t players = games_.players.Count();
    const std::vector<int64_t> holders = games_.achievements.Holders();
    json list = json::array();
    for (size_t i = 0; i < holders.size(); ++i) {
        // 3 holders among 12 players give 0.25. With no players the share is set to 0.0, since 0.0
        // / 0.0 would be NaN, which JSON cannot hold.
        const double share =
            players > 0 ? static_cast<double>(holders[i]) / static_cast<double>(players) : 0.0;
        // Holders are listed from checkpoint 1, so holders[0] is named as checkpoint 1.
        list.push_back(
            {{"id", AchievementName(static_cast<int>(i) + 1)}, {"players", holders[i]}, {"share", share}});
    }
    return Json(200, {{"players", players}, {"achievements", list}});
}

HttpResponse HttpApi::Leaderboard(const std::string& board, const HttpRequest& request) {
    const auto id = ParseBoard(board);
    if (!id) return Error(404, "no such board");
    const auto option = [&](const char* name) -> std::optional<std::string> {
        const auto found = request.query.find(name);
        if (found == request.query.end()) return std::nullopt;
        return found->second;
    };
    // Defaults pass through the same parsers as given values, so an absent window is "all" and an
    // absent limit is 10.
    const auto window = ParseWindow(option("window").value_or("all"));
    if (!window) return Error(400, "window is all, week or day");
    const auto limit = ParseInt(option("limit").value_or("10"));
    // This range check comes first so that the casts to int below lose nothing.
    if (!limit || *limit < 1 || *limit > Leaderboards::kMaxLimit) return Error(400, "limit is 1 to 100");
    const int64_t now = wallClock_();
    BoardPage page;
    // `around` wins over `cursor`: when a request has both, the cursor is not read.
    if (const auto around = option("around")) {
        const auto player = ParseInt(*around);
        if (!player) return Error(400, "around is a player id");
        page = games_.leaderboards.Around(*id, *window, now, *player, static_cast<int>(*limit));
    } else {
        page = games_.leaderboards.Top(*id, *window, now, static_cast<int>(*limit),
                                       option("cursor").value_or(""));
    }
    json entries = json::array();
    for (const BoardEntry& entry : page.entries) entries.push_back(EntryJson(entry));
    // The window is named from its parsed value, so a client that gave none sees which one it got.
    // "next" is there in any case, as null when the page has no next cursor.
    return Json(200, {{"board", board},
                      {"window", WindowName(*window)},
                      {"players", page.players},
                      {"entries", entries},
                      {"next", page.next ? json(*page.next) : json(nullptr)}});
}

}  // namespace service
