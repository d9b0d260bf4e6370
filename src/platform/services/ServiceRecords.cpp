/*
 * Stores the local player's profile in three small SQLite tables. Each public method reaches them
 * through Tables() inside a try block, so a DatabaseError, even from opening the tables, ends as a
 * log line and a fallback: the derived id, false, or the rows read so far. The SQL itself settles
 * repeats, so callers need not look up what is stored before they write.
 */
#include "platform/services/ServiceRecords.h"

#include <fmt/core.h>

#include "platform/core/Log.h"
#include "platform/store/DatabaseError.h"

namespace engine {

// The CHECK holds the player table to one row, and IF NOT EXISTS lets the schema run again on a
// database that already has the tables.
const char* const ServiceRecords::kSchema =
    "CREATE TABLE IF NOT EXISTS services_player ("
    "slot INTEGER PRIMARY KEY CHECK (slot = 1), user_id TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS services_achievements (id TEXT PRIMARY KEY NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS services_scores ("
    "leaderboard TEXT PRIMARY KEY NOT NULL, best INTEGER NOT NULL) WITHOUT ROWID";

namespace {

constexpr const char* kInsertPlayer = "INSERT OR IGNORE INTO services_player (slot, user_id) VALUES (1, ?1)";
constexpr const char* kSelectPlayer = "SELECT user_id FROM services_player WHERE slot = 1";
constexpr const char* kUnlock = "INSERT OR IGNORE INTO services_achievements (id) VALUES (?1)";
// With 61200 stored, posting 59800 leaves 59800 and posting 64000 leaves 61200; a first score is
// just inserted.
constexpr const char* kPostScore =
    "INSERT INTO services_scores (leaderboard, best) VALUES (?1, ?2) "
    "ON CONFLICT (leaderboard) DO UPDATE SET best = MIN(best, excluded.best)";
constexpr const char* kAchievements = "SELECT id FROM services_achievements ORDER BY id";
constexpr const char* kScores = "SELECT leaderboard, best FROM services_scores ORDER BY leaderboard";

// Derived rather than random, so that two runs on fresh records log the same id.
std::string MakePlayerId(std::string_view userName) {
    // A 64-bit FNV-1a hash. The multiplication wraps, as unsigned arithmetic may, and the unsigned
    // char keeps bytes above 127 from being sign-extended before the xor.
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : userName) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return fmt::format("local-{:016x}", hash);
}

}  // namespace

std::string ServiceRecords::PlayerId(std::string_view userName) {
    std::string made = MakePlayerId(userName);
    try {
        Database& db = Tables();
        // An id that is already stored wins: the insert is then ignored and the select returns the
        // old one, even if the user name has changed since.
        db.Kept(kInsertPlayer)->Bind(1, made).Step();
        KeptStatement select = db.Kept(kSelectPlayer);
        return select->Step() ? select->Text(0) : made;
    } catch (const DatabaseError& e) {
        Log::Error(fmt::format("cannot keep the player id in {} ({})", Where(), e.what()));
        return made;
    }
}

bool ServiceRecords::Unlock(const std::string& achievementId) {
    try {
        Tables().Kept(kUnlock)->Bind(1, achievementId).Step();
        // Also true for an achievement that was unlocked before, since an ignored insert is not an
        // error.
        return true;
    } catch (const DatabaseError& e) {
        Log::Error(fmt::format("cannot store achievement {} in {} ({})", achievementId, Where(), e.what()));
        return false;
    }
}

bool ServiceRecords::PostScore(const std::string& leaderboardId, int64_t score) {
    try {
        Tables().Kept(kPostScore)->Bind(1, leaderboardId).Bind(2, score).Step();
        return true;
    } catch (const DatabaseError& e) {
        Log::Error(fmt::format("cannot store the score of {} in {} ({})", leaderboardId, Where(), e.what()));
        return false;
    }
}

std::vector<std::string> ServiceRecords::UnlockedAchievements() {
    // Declared outside the try block, so the rows read before a failure are still returned.
    std::vector<std::string> ids;
    try {
        KeptStatement select = Tables().Kept(kAchievements);
        while (select->Step()) ids.push_back(select->Text(0));
    } catch (const DatabaseError& e) {
        Log::Error(fmt::format("cannot read the achievements in {} ({})", Where(), e.what()));
    }
    return ids;
}

std::vector<std::pair<std::string, int64_t>> ServiceRecords::BestScores() {
    std::vector<std::pair<std::string, int64_t>> scores;
    try {
        KeptStatement select = Tables().Kept(kScores);
        while (select->Step()) scores.emplace_back(select->Text(0), select->Int(1));
    } catch (const DatabaseError& e) {
        Log::Error(fmt::format("cannot read the scores in {} ({})", Where(), e.what()));
    }
    return scores;
}

Database& ServiceRecords::Tables() { return tables_.Get(); }

std::string ServiceRecords::Where() const { return tables_.Where(); }

}  // namespace engine
