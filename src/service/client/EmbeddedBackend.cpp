/*
 * Answers the game's sign-in, unlocks, scores and reads from a games service run on the local
 * database. Requests go through WithService, which opens the service, runs the work in one
 * transaction and turns refusals and database errors into false. SignIn finds or makes the account
 * and sets signedIn_, which Unlock and PostScore need; the two reads go by the player id in the
 * kept token instead. catalogue_ translates identifiers on the way in and back on the way out.
 */
#include "service/client/EmbeddedBackend.h"

#include <fmt/core.h>

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/store/DatabaseError.h"
#include "platform/store/StoreFlush.h"
#include "service/ParseInt.h"
#include "service/SqliteSql.h"

namespace service {

EmbeddedBackend::EmbeddedBackend(Catalogue catalogue, std::string playerName, Clock clock)
    : catalogue_(std::move(catalogue)), playerName_(std::move(playerName)), clock_(std::move(clock)) {}

void EmbeddedBackend::SignIn(SignedIn done) {
    std::optional<Player> player;
    WithService("sign in", [&](GamesService& games) { player = Account(games); });
    // Drops an earlier sign-in too: when no account comes back, Unlock and PostScore answer false
    // until a later SignIn succeeds.
    signedIn_.reset();
    if (!player) {
        done(std::nullopt);
        return;
    }
    signedIn_ = player->id;
    done(engine::ServicesAccount{player->name, std::to_string(player->id)});
}

void EmbeddedBackend::Unlock(const std::string& achievementId, Done done) {
    const auto checkpoint = catalogue_.Achievement(achievementId);
    // The order of the conditions counts: without a sign-in or a known identifier the service is
    // not opened, and the work may dereference both.
    done(signedIn_ && checkpoint && WithService("unlock an achievement", [&](GamesService& games) {
             games.achievements.Unlock(*signedIn_, *checkpoint, clock_());
         }));
}

void EmbeddedBackend::PostScore(const std::string& leaderboardId, int64_t score, Done done) {
    const auto board = catalogue_.Board(leaderboardId);
    done(signedIn_ && board && WithService("post a score", [&](GamesService& games) {
             games.leaderboards.Post(*board, *signedIn_, score, false, clock_());
         }));
}

std::vector<std::string> EmbeddedBackend::UnlockedAchievements() {
    std::vector<std::string> ids;
    const auto player = KeptPlayer();
    if (!player) return ids;
    WithService("read the achievements", [&](GamesService& games) {
        for (const Unlocked& unlocked : games.achievements.Of(*player)) {
            if (auto id = catalogue_.AchievementId(unlocked.checkpoint)) ids.push_back(*id);
        }
    });
    // Ordered by the game's identifiers, whatever order the service gave its checkpoints in.
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::vector<std::pair<std::string, int64_t>> EmbeddedBackend::BestScores() {
    std::vector<std::pair<std::string, int64_t>> scores;
    const auto player = KeptPlayer();
    if (!player) return scores;
    WithService("read the scores", [&](GamesService& games) {
        for (const auto& [board, best] : games.leaderboards.BestsOf(*player)) {
            if (auto id = catalogue_.BoardId(board)) scores.emplace_back(*id, best);
        }
    });
    std::sort(scores.begin(), scores.end());
    return scores;
}

bool EmbeddedBackend::WithService(const char* what, const std::function<void(GamesService&)>& work) {
    try {
        // Opened for each request: the records may have been replaced since the last one, and a request is a
        // handful of statements.
        SqliteSql sql(account_.Database());
        GamesService games(sql);
        // Transaction rolls back before it rethrows, so the handlers below find nothing half done.
        sql.Transaction([&] { work(games); });
        // In the browser, what is committed reaches IndexedDB only by a flush.
        engine::FlushStoreToDevice();
        return true;
    } catch (const Refusal&) {
        return false;
    } catch (const SqlError& e) {
        engine::Log::Error(
            fmt::format("games service: cannot {} in {} ({})", what, account_.Where(), e.what()));
    } catch (const engine::DatabaseError& e) {
        // This kind comes from code that uses the engine without SqliteSql between: LocalAccount
        // and TakeOverLocalProfile.
        engine::Log::Error(
            fmt::format("games service: cannot {} in {} ({})", what, account_.Where(), e.what()));
    }
    return false;
}

std::optional<Player> EmbeddedBackend::Account(GamesService& games) {
    if (const auto token = account_.Token()) {
        if (auto player = games.players.Authenticate(*token)) return player;
        engine::Log::Warning("games service: the account kept in " + account_.Where() +
                             " is not in its service; making a new one");
    }
    const NewPlayer made = games.players.Create(playerName_, clock_());
    // Replaces a token that the service did not know, so the next sign-in finds this account.
    account_.Keep(made.token);
    // account_.Database() is also what WithService's connection runs on, so the new account, its
    // token and the old profile are committed together or not at all.
    TakeOverLocalProfile(account_.Database(), games, made.player.id);
    return made.player;
}

void EmbeddedBackend::TakeOverLocalProfile(engine::Database& db, GamesService& games, int64_t player) {
    // The scores table stands for the whole old profile. It is dropped below, so an account made
    // later finds nothing to take over and returns here.
    if (!db.Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'services_scores'").Step())
        return;
    {
        auto unlocked = db.Prepare("SELECT id FROM services_achievements");
        while (unlocked.Step()) {
            // An identifier the catalogue lacks is passed over, and its row goes with the table.
            // The others are dated with the time of the take-over, as only the identifier is read.
            if (auto checkpoint = catalogue_.Achievement(unlocked.Text(0))) {
                games.achievements.Unlock(player, *checkpoint, clock_());
            }
        }
        auto scores = db.Prepare("SELECT leaderboard, best FROM services_scores");
        while (scores.Step()) {
            auto board = catalogue_.Board(scores.Text(0));
            const int64_t best = scores.Int(1);
            // An exception here would undo the whole sign-in, so a best outside 1 to kMaxScoreMs,
            // such as 0, is passed over instead of being handed to Post.
            if (board && best >= 1 && best <= Leaderboards::kMaxScoreMs) {
                games.leaderboards.Post(*board, player, best, false, clock_());
            }
        }
    }
    // The tables can go once no statement reads them.
    db.Exec(
        "DROP TABLE services_achievements; DROP TABLE services_scores; DROP TABLE IF EXISTS services_player");
}

// Takes the id from the token alone, without asking whether the service knows it. A kept id that
// does not parse as a number counts as no account.
std::optional<int64_t> EmbeddedBackend::KeptPlayer() {
    try {
        const auto id = account_.PlayerId();
        return id ? ParseInt(*id) : std::nullopt;
    } catch (const engine::DatabaseError& e) {
        engine::Log::Error(
            fmt::format("games service: cannot read the account in {} ({})", account_.Where(), e.what()));
        return std::nullopt;
    }
}

}  // namespace service
