#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/store/Database.h"

namespace engine {

// The persistent key-value store: typed entries in `records.db` of the data directory. Every write is its
// own committed transaction, so a value reported as stored survives a crash of the process.
class KeyValueStore {
  public:
    enum class Kind { Text, Int };
    struct Entry {
        std::string key;
        Kind kind;
        std::string text;
        int32_t number = 0;
    };

    static constexpr const char* kFileName = "records.db";
    // "text" or "int", as stored and as the store command prints it.
    static const char* KindName(Kind kind);

    // Never fails: a file that is not a readable database is moved aside and an empty store started; a
    // directory or file that cannot be written leaves an in-memory store for the session. Both are logged.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& dataDir);
    static std::unique_ptr<KeyValueStore> OpenInMemory();

    // The store the game uses, set by the app (and by test fixtures).
    static KeyValueStore& Current();
    static bool HasCurrent();
    static void SetCurrent(KeyValueStore* store);

    // A key stored with the other kind reads as the default. A failed write is logged and returns false.
    std::string GetString(const std::string& key, const std::string& defaultValue);
    bool SetString(const std::string& key, const std::string& value);
    int32_t GetInt(const std::string& key, int32_t defaultValue);
    bool SetInt(const std::string& key, int32_t value);
    bool DeleteAll();
    // Every entry, sorted by key (byte order); none, after logging why, when the table cannot be read.
    std::optional<std::vector<Entry>> TryList();
    std::vector<Entry> List() { return TryList().value_or(std::vector<Entry>{}); }

    // The records file; empty for an in-memory store.
    const std::filesystem::path& file() const { return file_; }
    bool persistent() const { return !file_.empty(); }
    // False when the file holds an `entries` table that this game did not make: nothing in the file is then
    // read or changed, and every use fails with the reason.
    bool ownsEntries() const { return ownsEntries_; }
    // Throws that reason as a `DatabaseError` when the entries are another program's.
    void CheckOwnership() const;
    Database& database() { return db_; }

  private:
    KeyValueStore(Database db, std::filesystem::path file, bool ownsEntries);

    template <class T>
    T Get(const std::string& key, const char* kind, T defaultValue);
    template <class T>
    bool Set(const std::string& key, const char* kind, const T& value);
    std::string Where() const;

    // What the file holds for a key, once read or written; the game is the file's one writer while it
    // runs, and it reads the same segment times at every checkpoint.
    struct Known {
        bool present = false;
        Kind kind = Kind::Text;
        std::string text;
        int64_t number = 0;
    };
    const Known& Look(const std::string& key);

    Database db_;
    std::filesystem::path file_;
    bool ownsEntries_;
    std::unordered_map<std::string, Known> known_;
};

}  // namespace engine
