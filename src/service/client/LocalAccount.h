#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/store/RecordsTables.h"

namespace service {

// The game's account with a games service (the embedded one, or a server by its address): the token kept in
// records.db in a table apart from the records, so that erasing them keeps the account.
class LocalAccount {
  public:
    static constexpr const char* kEmbedded = "embedded";

    explicit LocalAccount(std::string service) : service_(std::move(service)) {}

    // Throw engine::DatabaseError when records.db cannot be read or written.
    std::optional<std::string> Token();
    void Keep(const std::string& token);
    // The account's player id, read from its token.
    std::optional<std::string> PlayerId();
    // The database it is kept in (the current records, else this session's).
    engine::Database& Database() { return tables_.Get(); }
    std::string Where() const { return tables_.Where(); }

  private:
    static const char* const kSchema;
    std::string service_;
    engine::RecordsTables tables_{kSchema};
};

}  // namespace service
