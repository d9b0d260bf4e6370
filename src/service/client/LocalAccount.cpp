/*
 * Keeps one token for each service name in the services_account table. Keep inserts or, when the
 * name is there already, replaces, and PlayerId builds on Token.
 */
#include "service/client/LocalAccount.h"

namespace service {

const char* const LocalAccount::kSchema =
    "CREATE TABLE IF NOT EXISTS services_account (service TEXT PRIMARY KEY NOT NULL, token TEXT NOT NULL) "
    "WITHOUT ROWID";

std::optional<std::string> LocalAccount::Token() {
    auto select = tables_.Get().Prepare("SELECT token FROM services_account WHERE service = ?1");
    select.Bind(1, service_);
    if (!select.Step()) return std::nullopt;
    return select.Text(0);
}

void LocalAccount::Keep(const std::string& token) {
    tables_.Get()
        .Prepare(
            "INSERT INTO services_account (service, token) VALUES (?1, ?2) "
            "ON CONFLICT (service) DO UPDATE SET token = excluded.token")
        .Bind(1, service_)
        .Bind(2, token)
        .Step();
}

std::optional<std::string> LocalAccount::PlayerId() {
    const auto token = Token();
    if (!token) return std::nullopt;
    // "42.abc" gives "42"; without a dot, find returns npos and the whole token is the id.
    return token->substr(0, token->find('.'));
}

}  // namespace service
