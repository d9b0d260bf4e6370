/*
 * Owns an SQLite connection and turns failures to open it or to run SQL through Exec into
 * DatabaseError. OpenFile first makes sure that the file exists with a private mode and only then
 * connects. Kept and EnsureSchema remember their work by pointer for the life of the connection.
 */
#include "platform/store/Database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/store/DatabaseError.h"

namespace engine {
namespace {

// SQLite would create the file with the umask's mode; records are private to the player. SQLite gives the
// -wal and -shm files the mode of the database file.
void CreatePrivateFile(const std::filesystem::path& file) {
    // O_EXCL makes the call fail with EEXIST for a file that is there, which keeps its content and
    // mode. SQLite takes an empty file as a new database.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
    } else if (errno != EEXIST) {
        throw DatabaseError(SQLITE_CANTOPEN, std::strerror(errno));
    }
}

sqlite3* OpenConnection(const char* name, int flags) {
    sqlite3* db = nullptr;
    int result = sqlite3_open_v2(name, &db, flags, nullptr);
    if (result != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and has to be
        // closed. Closing null does nothing.
        std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(result);
        sqlite3_close(db);
        // The low byte of an extended code is the primary one: 266 & 0xff is 10.
        throw DatabaseError(result & 0xff, message);
    }
    return db;
}

}  // namespace

void Database::Closer::operator()(sqlite3* db) const { sqlite3_close(db); }

Database Database::OpenFile(const std::filesystem::path& file) {
    CreatePrivateFile(file);
    return Database(OpenConnection(file.c_str(), SQLITE_OPEN_READWRITE));
}

Database Database::OpenInMemory() {
    return Database(OpenConnection(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE));
}

void Database::Exec(std::string_view sql) {
    std::string text(sql);
    char* message = nullptr;
    int result = sqlite3_exec(db_.get(), text.c_str(), nullptr, nullptr, &message);
    if (result != SQLITE_OK) {
        std::string what = message ? message : sqlite3_errstr(result);
        sqlite3_free(message);
        throw DatabaseError(result & 0xff, what);
    }
}

Statement Database::Prepare(std::string_view sql) { return Statement(db_.get(), sql); }

KeptStatement Database::Kept(const char* sql) {
    // Equal text at another address is prepared again, and a buffer refilled with other SQL would
    // get the old statement, so callers pass constants.
    auto it = kept_.find(sql);
    if (it == kept_.end()) it = kept_.emplace(sql, Prepare(sql)).first;
    return KeptStatement(it->second);
}

void Database::EnsureSchema(const char* schema) {
    if (std::find(schemas_.begin(), schemas_.end(), schema) != schemas_.end()) return;
    Exec(schema);
    // Noted only after Exec succeeds, so a schema that threw is tried again.
    schemas_.push_back(schema);
}

bool Database::readOnly() const { return sqlite3_db_readonly(db_.get(), "main") == 1; }

void Database::setCheckpointOnClose(bool enabled) {
    // The SQLite option switches the checkpoint off, hence the inverted value.
    sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, enabled ? 0 : 1, nullptr);
}

}  // namespace engine
