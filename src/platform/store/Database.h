#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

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
    Database(Database&&) = default;
    // Replacing a connection would close it before its kept statements are finalised.
    Database& operator=(Database&&) = delete;

    // Runs statements that take no values (schema, pragmas).
    void Exec(std::string_view sql);
    Statement Prepare(std::string_view sql);
    // Statements and schemas that the caller keeps as constants, known by their address: a statement is
    // prepared once for this connection, a schema run once on it.
    KeptStatement Kept(const char* sql);
    void EnsureSchema(const char* schema);
    bool readOnly() const;
    // Closing normally copies the write-ahead log into the file; a file that may be damaged is left as found.
    void setCheckpointOnClose(bool enabled);

  private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };

    explicit Database(sqlite3* db) : db_(db) {}

    std::unique_ptr<sqlite3, Closer> db_;
    // After the connection, so that they are finalised before it closes.
    std::unordered_map<const char*, Statement> kept_;
    std::vector<const char*> schemas_;
};

}  // namespace engine
