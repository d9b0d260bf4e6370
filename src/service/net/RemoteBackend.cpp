/*
 * Plays the games service against an HTTP server without blocking the caller. SignIn, Unlock and
 * PostScore queue a job with Send; the worker thread in Work runs it with its own HTTP client and
 * stores the function it returns, which Poll later runs on the caller's thread. Only jobs_,
 * answers_ and stopping_ cross threads, under mutex_. The token, the unlocked list and the best
 * scores have no lock, so they must be touched only from the thread that calls Poll, never inside
 * a job.
 */
#include "service/net/RemoteBackend.h"

#include <fmt/core.h>
#include <httplib.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/core/Log.h"
#include "platform/store/DatabaseError.h"
#include "service/Boards.h"

namespace service {
namespace {

using nlohmann::json;

constexpr int kConnectSeconds = 3;
constexpr int kReadSeconds = 5;

httplib::Headers Bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

// The body of a reply with the expected status, as JSON; none for anything else.
std::optional<json> JsonOf(const httplib::Result& reply, int status) {
    // A reply that tests false means that the request itself failed. Parsing runs with exceptions
    // off, so bad JSON comes back as a discarded value.
    if (!reply || reply->status != status) return std::nullopt;
    json body = json::parse(reply->body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) return std::nullopt;
    return body;
}

// The server's account of the player (GET /v1/players/me); none for a reply of another shape.
struct ServerAccount {
    engine::ServicesAccount player;
    std::vector<int> unlocked;
    std::vector<std::pair<int, int64_t>> bests;
};

// A missing field or a wrong type throws inside and turns the whole account into none. An
// achievement or board whose name does not parse is merely skipped, so the rest still counts.
std::optional<ServerAccount> AccountOf(const json& me) {
    try {
        ServerAccount account{
            {me.at("name").get<std::string>(), me.at("player_id").get<std::string>()}, {}, {}};
        for (const auto& unlocked : me.at("achievements")) {
            if (auto checkpoint = ParseAchievement(unlocked.at("id").get<std::string>())) {
                account.unlocked.push_back(*checkpoint);
            }
        }
        for (const auto& [board, best] : me.at("bests").items()) {
            if (auto number = ParseBoard(board)) account.bests.emplace_back(*number, best.get<int64_t>());
        }
        return account;
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

}  // namespace

RemoteBackend::RemoteBackend(const std::string& url, Catalogue catalogue, std::string playerName)
    : url_(url), catalogue_(std::move(catalogue)), playerName_(std::move(playerName)), account_(url) {
    // Started in the body, once every member is built, because Work uses the mutex, the queue and
    // url_ at once.
    worker_ = std::thread([this] { Work(); });
}

// Jobs still queued are dropped, and answers not yet polled never run. A job under way is finished
// first, so the join can wait for its network timeouts.
RemoteBackend::~RemoteBackend() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

// Uses the kept token, or creates an account when there is none, then fetches the player's record.
// Name and token are copied into the job because the worker must not read the members.
void RemoteBackend::SignIn(SignedIn done) {
    Send([this, name = playerName_, token = Token(),
          done = std::move(done)](httplib::Client& http) mutable -> std::function<void()> {
        std::string made;
        // Sets `made` as well as `token`: a filled `made` later tells the answer that there is a
        // new token to keep.
        const auto create = [&] {
            const auto created =
                JsonOf(http.Post("/v1/players", json{{"name", name}}.dump(), "application/json"), 201);
            if (!created || !created->contains("token") || !(*created)["token"].is_string()) return false;
            token = made = (*created)["token"].get<std::string>();
            return true;
        };
        if (token.empty() && !create()) return [done] { done(std::nullopt); };
        auto reply = http.Get("/v1/players/me", Bearer(token));
        // A server that no longer knows the kept account (its database was replaced) makes a new one.
        if (reply && reply->status == 401 && made.empty() && create()) {
            reply = http.Get("/v1/players/me", Bearer(token));
        }
        const auto me = JsonOf(reply, 200);
        auto account = me ? AccountOf(*me) : std::nullopt;
        if (!account) return [done] { done(std::nullopt); };
        // Runs in Poll, so it may write the members. If the new token cannot be stored, that is
        // logged and sign-in still succeeds with the token held in memory.
        return [this, made, token, account = std::move(*account), done] {
            try {
                if (!made.empty()) account_.Keep(made);
            } catch (const engine::DatabaseError& e) {
                engine::Log::Error(fmt::format("games service: cannot keep the account in {} ({})",
                                               account_.Where(), e.what()));
            }
            token_ = token;
            // The server's lists replace the local ones rather than merge with them. Entries
            // without an id in the catalogue are left out.
            unlocked_.clear();
            bests_.clear();
            for (int checkpoint : account.unlocked) {
                if (auto id = catalogue_.AchievementId(checkpoint)) unlocked_.push_back(*id);
            }
            for (const auto& [board, best] : account.bests) {
                if (auto id = catalogue_.BoardId(board)) bests_[*id] = best;
            }
            done(account.player);
        };
    });
}

// An id the catalogue does not know is answered with false before this returns, not through Poll.
// Otherwise the token is taken now, so a call made before the sign-in answer has run carries the
// token held at that moment.
void RemoteBackend::Unlock(const std::string& achievementId, Done done) {
    const auto checkpoint = catalogue_.Achievement(achievementId);
    if (!checkpoint) {
        done(false);
        return;
    }
    Send([this, achievementId, path = "/v1/achievements/" + AchievementName(*checkpoint), token = Token(),
          done = std::move(done)](httplib::Client& http) -> std::function<void()> {
        const bool ok = JsonOf(http.Post(path, Bearer(token), "{}", "application/json"), 200).has_value();
        return [this, ok, achievementId, done] {
            // The server may accept the same unlock again, so the id is added only if it is not
            // there yet.
            if (ok && std::find(unlocked_.begin(), unlocked_.end(), achievementId) == unlocked_.end()) {
                unlocked_.push_back(achievementId);
            }
            done(ok);
        };
    });
}

void RemoteBackend::PostScore(const std::string& leaderboardId, int64_t score, Done done) {
    const auto board = catalogue_.Board(leaderboardId);
    if (!board) {
        done(false);
        return;
    }
    Send([this, leaderboardId, score, path = "/v1/scores/" + BoardName(*board), token = Token(),
          done = std::move(done)](httplib::Client& http) -> std::function<void()> {
        const bool ok =
            JsonOf(http.Post(path, Bearer(token), json{{"score_ms", score}}.dump(), "application/json"), 200)
                .has_value();
        return [this, ok, leaderboardId, score, done] {
            if (ok) {
                // Lower is better: with 5000 kept, an accepted 6000 leaves 5000, while 4500
                // replaces it.
                auto [at, fresh] = bests_.emplace(leaderboardId, score);
                if (!fresh) at->second = std::min(at->second, score);
            }
            done(ok);
        };
    });
}

std::vector<std::string> RemoteBackend::UnlockedAchievements() {
    std::vector<std::string> ids = unlocked_;
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::vector<std::pair<std::string, int64_t>> RemoteBackend::BestScores() {
    return {bests_.begin(), bests_.end()};
}

// The answers are swapped out and run without the lock, because an answer may call back into
// SignIn, Unlock or PostScore, and Send takes the same mutex.
void RemoteBackend::Poll() {
    std::vector<std::function<void()>> answers;
    {
        std::lock_guard lock(mutex_);
        answers.swap(answers_);
    }
    for (const auto& answer : answers) answer();
}

void RemoteBackend::Send(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void RemoteBackend::Work() {
    httplib::Client http(url_);
    http.set_connection_timeout(kConnectSeconds, 0);
    http.set_read_timeout(kReadSeconds, 0);
    http.set_write_timeout(kReadSeconds, 0);
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            // The condition also covers a job queued before the wait began. `stopping_` is tested
            // first below, so stopping wins over jobs still in the queue.
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs without the lock, so a slow request holds up neither Send nor Poll.
        std::function<void()> answer = job(http);
        std::lock_guard lock(mutex_);
        answers_.push_back(std::move(answer));
    }
}

// Reads the store until it yields a token, then answers from token_. No stored account and a
// failed read both give an empty string; the failure is also logged.
std::string RemoteBackend::Token() {
    if (!token_.empty()) return token_;
    try {
        token_ = account_.Token().value_or("");
    } catch (const engine::DatabaseError& e) {
        engine::Log::Error(
            fmt::format("games service: cannot read the account in {} ({})", account_.Where(), e.what()));
    }
    return token_;
}

}  // namespace service
