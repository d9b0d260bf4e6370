#pragma once

#include "service/Achievements.h"
#include "service/Leaderboards.h"
#include "service/Players.h"
#include "service/Sql.h"

namespace service {

// The games service on one database connection: the game embeds it on records.db, flickball-server serves
// it. Not thread-safe: one caller at a time.
class GamesService {
  public:
    // Brings the schema up to date. Throws SqlError for a database of a newer schema than this program's.
    explicit GamesService(Sql& sql);

    Players players;
    Achievements achievements;
    Leaderboards leaderboards;
};

}  // namespace service
