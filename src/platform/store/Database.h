#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "platform/store/Statement.h"

struct sqlite3;

namespace engine {

// A connection to one SQLite database. Engine modules that keep tables of their own next to the records
// (the game-services stand-in) reach it through KeyValueStore::database(). Failures throw DatabaseError.
class Database {
  public:
    // Opens an existing file or creates an empty one with mode 0600.
    static Database OpenFile(const std::filesystem::path& file);
    static Database OpenInMemory();

    // Runs statements that take no values (schema, pragmas).
    void Exec(std::string_view sql);
    Statement Prepare(std::string_view sql);
    bool readOnly() const;
    // Closing normally copies the write-ahead log into the file; a file that may be damaged is left as found.
    void setCheckpointOnClose(bool enabled);

  private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };

    explicit Database(sqlite3* db) : db_(db) {}

    std::unique_ptr<sqlite3, Closer> db_;
};

}  // namespace engine
