#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "service/Refusal.h"
#include "service/Sql.h"

namespace service {

struct Player {
    int64_t id = 0;
    std::string name;
};

// A new account: its id, and the token that proves it, given out once and kept nowhere in the service.
struct NewPlayer {
    Player player;
    std::string token;
};

// Anonymous accounts. A token is "ID.SECRET": the id finds the account, and only SECRET's SHA-256 is stored
// and compared, in constant time. The secret is 32 random bytes, so a fast hash is as good as a slow one.
class Players {
  public:
    explicit Players(Sql& sql) : sql_(sql) {}

    // Throws Refusal for a name that is not a display name.
    NewPlayer Create(std::string_view name, int64_t unixMs);
    // The account `token` proves, or none.
    std::optional<Player> Authenticate(std::string_view token);
    std::optional<Player> Find(int64_t id);
    // Throws Refusal for a name that is not a display name; false for an unknown player.
    bool Rename(int64_t id, std::string_view name);
    int64_t Count();

  private:
    Sql& sql_;
};

}  // namespace service
