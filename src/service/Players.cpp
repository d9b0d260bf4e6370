/*
 * Creates anonymous accounts, proves them by token, and finds or renames them. Create hands out
 * the id and the secret joined by a dot and stores the secret's hash; Authenticate splits a token
 * the same way and compares hashes. Ids come from a counter row, which Count reads instead of
 * counting accounts.
 */
#include "service/Players.h"

#include "service/DisplayName.h"
#include "service/ParseInt.h"
#include "service/Secret.h"
#include "service/Sha256.h"

namespace service {
namespace {

constexpr size_t kSecretBytes = 32;

void RequireName(std::string_view name) {
    if (auto fault = DisplayNameFault(name)) throw Refusal(*fault);
}

}  // namespace

NewPlayer Players::Create(std::string_view name, int64_t unixMs) {
    RequireName(name);
    const std::string secret = RandomToken(kSecretBytes);
    NewPlayer made;
    sql_.Transaction([&] {
        // The number is taken in the same transaction as the insert, so a failed insert takes the
        // count back too. The counter starts at 0, which makes the first id 1.
        const int64_t id =
            sql_.Run("UPDATE service_counters SET n = n + 1 WHERE name = 'players' RETURNING n").at(0).Int(0);
        sql_.Run(
            "INSERT INTO service_players (id, token_hash, name, created_at, seen_at) VALUES (?1, ?2, ?3, ?4, "
            "?4)",
            {id, Sha256Hex(secret), std::string(name), unixMs});
        made = {{id, std::string(name)}, std::to_string(id) + "." + secret};
    });
    return made;
}

std::optional<Player> Players::Authenticate(std::string_view token) {
    const size_t dot = token.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const auto id = ParseInt(token.substr(0, dot));
    // Hashed whatever the id, so that an unknown id and a wrong secret take the same time.
    const std::string hash = Sha256Hex(token.substr(dot + 1));
    if (!id) return std::nullopt;
    const SqlRows rows = sql_.Run("SELECT token_hash, name FROM service_players WHERE id = ?1", {*id});
    if (rows.empty() || !ConstantTimeEqual(hash, rows[0].Text(0))) return std::nullopt;
    return Player{*id, rows[0].Text(1)};
}

std::optional<Player> Players::Find(int64_t id) {
    const SqlRows rows = sql_.Run("SELECT name FROM service_players WHERE id = ?1", {id});
    if (rows.empty()) return std::nullopt;
    return Player{id, rows[0].Text(0)};
}

bool Players::Rename(int64_t id, std::string_view name) {
    RequireName(name);
    // The returned row tells whether the id exists; renaming to the same name still counts as
    // found.
    return !sql_.Run("UPDATE service_players SET name = ?2 WHERE id = ?1 RETURNING id",
                     {id, std::string(name)})
                .empty();
}

int64_t Players::Count() {
    return sql_.Run("SELECT n FROM service_counters WHERE name = 'players'").at(0).Int(0);
}

}  // namespace service
