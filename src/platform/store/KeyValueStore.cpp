/*
 * Keeps text and integer records in one SQLite table, with known_ holding what has been read or
 * written. Open checks the file before changing it, moves a damaged one aside and tries again, and
 * otherwise falls back to a store in memory. The typed getters and setters go through Get and Set,
 * which catch DatabaseError and answer with the default or false. SetCurrent has to be given a
 * store before Current is called, and it keeps just the pointer, so the store must outlive its use
 * there.
 */
#include "platform/store/KeyValueStore.h"

#include <fmt/core.h>
#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "platform/core/Log.h"
#include "platform/store/DataDir.h"
#include "platform/store/DatabaseError.h"
#include "platform/store/StoreFlush.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// The value column has no declared type, so each value keeps the type it was bound with.
constexpr const char* kTable =
    "entries ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind TEXT NOT NULL CHECK (kind IN ('text', 'int')), "
    "value NOT NULL) WITHOUT ROWID";

std::string Schema() { return std::string("CREATE TABLE IF NOT EXISTS ") + kTable; }

KeyValueStore* current = nullptr;

std::string FirstRow(Database& db, const char* sql) {
    // No row gives an empty string, which OpenRecords takes to mean that there is no entries table
    // yet.
    auto statement = db.Prepare(sql);
    return statement.Step() ? statement.Text(0) : std::string();
}

// Nothing is written before the file has passed the check, so that a damaged file is moved aside as it was
// found; nor at all to a file whose entries table another program made.
Database OpenRecords(const fs::path& file, bool& ownsEntries) {
    Database db = Database::OpenFile(file);
    // Stays off until the checks are through: when one of them throws, the connection closes on
    // the way out and must not copy the log into the file.
    db.setCheckpointOnClose(false);
    // SQLite can open a write-protected file read-only even when asked for writing, so this is
    // asked here and not left to the first write.
    if (db.readOnly()) throw DatabaseError(SQLITE_READONLY, "the file is read-only");
    db.Exec("PRAGMA busy_timeout = 2000");
    // A sound file gives the single row "ok". Anything else is the first problem found; it is
    // thrown as SQLITE_CORRUPT so that damaged() holds and Open moves the file aside.
    std::string check = FirstRow(db, "PRAGMA quick_check(1)");
    if (check != "ok") throw DatabaseError(SQLITE_CORRUPT, check);
    // SQLite keeps the statement that made a table without its IF NOT EXISTS.
    std::string entries =
        FirstRow(db, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'entries'");
    // The definitions are compared as text, so even a changed space in kTable would make existing
    // files count as foreign.
    ownsEntries = entries.empty() || entries == std::string("CREATE TABLE ") + kTable;
    // The connection is still handed back for a foreign table, but with no journal change and no
    // schema run; CheckOwnership then refuses to read or write the entries.
    if (!ownsEntries) return db;
    db.setCheckpointOnClose(true);
    if (FirstRow(db, "PRAGMA journal_mode = WAL") != "wal") {
        throw DatabaseError(SQLITE_CANTOPEN, "no write-ahead log can be kept next to it");
    }
    // In WAL mode, NORMAL syncs at checkpoints and not at each commit, so a commit alone may not
    // survive a power loss.
    db.Exec("PRAGMA synchronous = NORMAL");
    db.Exec(Schema());
    return db;
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The stamp takes 16 characters with a four-digit year, and it has no colons, so it can go
    // into a file name.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Renames the file (and its write-ahead log, which belongs to it) without replacing an earlier one.
fs::path MoveAside(const fs::path& file) {
    fs::path base = file;
    base += ".corrupt-" + UtcStamp();
    fs::path aside = base;
    // Files moved within the same second share a stamp: the second name ends in -2, the third in
    // -3.
    for (int n = 2; fs::exists(aside); ++n) {
        aside = base;
        aside += "-" + std::to_string(n);
    }
    fs::rename(file, aside);
    // SQLite finds these files by the database's name plus the suffix. Left behind, the old log
    // would lie next to the new file that Open is about to create under that name.
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path companion = file;
        companion += suffix;
        fs::path target = aside;
        target += suffix;
        if (fs::exists(companion)) fs::rename(companion, target);
    }
    return aside;
}

constexpr const char* kGet = "SELECT kind, value FROM entries WHERE key = ?1";
// REPLACE swaps the whole row, so a key may change from text to int and back.
constexpr const char* kSet = "INSERT OR REPLACE INTO entries (key, kind, value) VALUES (?1, ?2, ?3)";

std::unique_ptr<KeyValueStore> InMemoryInstead(const std::string& problem) {
    Log::Error(problem + "; records are kept in memory for this session");
    return KeyValueStore::OpenInMemory();
}

}  // namespace

KeyValueStore::KeyValueStore(Database db, fs::path file, bool ownsEntries)
    : db_(std::move(db)), file_(std::move(file)), ownsEntries_(ownsEntries) {}

void KeyValueStore::CheckOwnership() const {
    // Called inside the try blocks of the public operations, so it ends as their usual log line
    // and failure result.
    if (!ownsEntries_) throw DatabaseError(SQLITE_MISMATCH, "its entries table was not made by this game");
}

// These words are stored in the kind column and listed in its CHECK, so changing one means
// changing the table too.
const char* KeyValueStore::KindName(Kind kind) { return kind == Kind::Int ? "int" : "text"; }

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const fs::path& dataDir) {
    if (std::error_code error = CreatePrivateDirectories(dataDir)) {
        return InMemoryInstead(
            fmt::format("cannot create the data directory {} ({})", dataDir.string(), error.message()));
    }
    const fs::path file = dataDir / kFileName;
    // Runs at most twice. Damage in the first round leads to a move and a second try on a new
    // file; damage in the second, or another kind of failure in either, ends in memory.
    for (bool movedAside = false;; movedAside = true) {
        try {
            bool ownsEntries = true;
            Database db = OpenRecords(file, ownsEntries);
            return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(db), file, ownsEntries));
        } catch (const DatabaseError& e) {
            if (!e.damaged() || movedAside) {
                return InMemoryInstead(fmt::format("cannot write {} ({})", file.string(), e.what()));
            }
        }
        // The connection closed when the exception left OpenRecords, so it no longer holds the
        // file that is renamed here.
        try {
            fs::path aside = MoveAside(file);
            Log::Error(fmt::format("{} is not a database; moved it to {} and started empty", file.string(),
                                   aside.string()));
        } catch (const fs::filesystem_error& e) {
            return InMemoryInstead(fmt::format("{} is not a database and cannot be moved aside ({})",
                                               file.string(), e.code().message()));
        }
    }
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
    Database db = Database::OpenInMemory();
    db.Exec(Schema());
    // The table has just been made by Schema() in an empty database, so ownership needs no check.
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(db), fs::path(), true));
}

KeyValueStore& KeyValueStore::Current() {
    if (!current) throw std::logic_error("no records store is open");
    return *current;
}

bool KeyValueStore::HasCurrent() { return current != nullptr; }
void KeyValueStore::SetCurrent(KeyValueStore* store) { current = store; }

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) {
    return Get(key, KindName(Kind::Text), defaultValue);
}

bool KeyValueStore::SetString(const std::string& key, const std::string& value) {
    return Set(key, KindName(Kind::Text), value);
}

int32_t KeyValueStore::GetInt(const std::string& key, int32_t defaultValue) {
    return Get(key, KindName(Kind::Int), defaultValue);
}

bool KeyValueStore::SetInt(const std::string& key, int32_t value) {
    return Set(key, KindName(Kind::Int), int64_t{value});
}

bool KeyValueStore::DeleteAll() {
    try {
        CheckOwnership();
        // Without this, reads would go on answering with the deleted values. If the delete then
        // fails, they come from the table again.
        known_.clear();
        db_.Exec("DELETE FROM entries");
        if (persistent()) FlushStoreToDevice();
        return true;
    } catch (const DatabaseError& e) {
        Log::Error(fmt::format("cannot delete the records in {} ({})", Where(), e.what()));
        return false;
    }
}

std::optional<std::vector<KeyValueStore::Entry>> KeyValueStore::TryList() {
    // The rows come from the table, not from known_. An empty list means no records, while a
    // failure gives nullopt even after some rows were read.
    std::vector<Entry> entries;
    try {
        CheckOwnership();
        auto statement = db_.Prepare("SELECT key, kind, value FROM entries ORDER BY key");
        while (statement.Step()) {
            Entry entry{statement.Text(0), statement.Text(1) == KindName(Kind::Int) ? Kind::Int : Kind::Text};
            if (entry.kind == Kind::Int) {
                // SetInt takes 32-bit values, so narrowing loses nothing of what it stored.
                entry.number = static_cast<int32_t>(statement.Int(2));
            } else {
                entry.text = statement.Text(2);
            }
            entries.push_back(std::move(entry));
        }
    } catch (const DatabaseError& e) {
        Log::Error(fmt::format("cannot list the records in {} ({})", Where(), e.what()));
        return std::nullopt;
    }
    return entries;
}

const KeyValueStore::Known& KeyValueStore::Look(const std::string& key) {
    auto it = known_.find(key);
    if (it != known_.end()) return it->second;
    // A key without a row is remembered too, so asking for it again runs no query. If the read
    // throws, nothing is remembered and the next call tries again.
    Known known;
    {
        KeptStatement statement = db_.Kept(kGet);
        statement->Bind(1, key);
        if (statement->Step()) {
            known.present = true;
            known.kind = statement->Text(0) == KindName(Kind::Int) ? Kind::Int : Kind::Text;
            if (known.kind == Kind::Int) {
                known.number = statement->Int(1);
            } else {
                known.text = statement->Text(1);
            }
        }
    }
    // The reference lasts until Set erases the key or DeleteAll clears the map, so Get copies the
    // value out at once.
    return known_.emplace(key, std::move(known)).first->second;
}

template <class T>
T KeyValueStore::Get(const std::string& key, const char* kind, T defaultValue) {
    try {
        CheckOwnership();
        const Known& known = Look(key);
        // Kinds are not converted: GetString on a key stored by SetInt gives the default. The
        // string_view makes this a comparison of text and not of addresses.
        if (!known.present || KindName(known.kind) != std::string_view(kind)) return defaultValue;
        if constexpr (std::is_same_v<T, std::string>) {
            return known.text;
        } else {
            return static_cast<T>(known.number);
        }
    } catch (const DatabaseError& e) {
        Log::Error(fmt::format("cannot read {} from {} ({})", key, Where(), e.what()));
        return defaultValue;
    }
}

template <class T>
bool KeyValueStore::Set(const std::string& key, const char* kind, const T& value) {
    try {
        CheckOwnership();
        {
            // Unknown until the write is through, so that a failed one is read back from the file.
            known_.erase(key);
            KeptStatement statement = db_.Kept(kSet);
            statement->Bind(1, key).Bind(2, kind).Bind(3, value);
            statement->Step();
        }
        // Reached only after the write went through. The entry was erased above, so this makes a
        // fresh one, and the next Get needs no query.
        Known& known = known_[key];
        known.present = true;
        if constexpr (std::is_same_v<T, std::string>) {
            known.kind = Kind::Text;
            known.text = value;
        } else {
            known.kind = Kind::Int;
            known.number = value;
        }
        if (persistent()) FlushStoreToDevice();
        return true;
    } catch (const DatabaseError& e) {
        Log::Error(fmt::format("cannot store {} in {} ({})", key, Where(), e.what()));
        return false;
    }
}

std::string KeyValueStore::Where() const { return persistent() ? file_.string() : "the in-memory store"; }

}  // namespace engine
