#include "platform/store/RecordsTables.h"

#include "platform/store/KeyValueStore.h"

namespace engine {

Database& RecordsTables::Get() {
    Database* db = nullptr;
    if (KeyValueStore::HasCurrent()) {
        // A file whose entries are another program's gets no tables of ours either.
        KeyValueStore::Current().CheckOwnership();
        db = &KeyValueStore::Current().database();
    } else {
        if (!session_) session_.emplace(Database::OpenInMemory());
        db = &*session_;
    }
    // The store may have been replaced since the last call: the tables are made once per connection.
    db->EnsureSchema(schema_);
    return *db;
}

std::string RecordsTables::Where() const {
    if (!KeyValueStore::HasCurrent()) return "this session's records";
    const KeyValueStore& store = KeyValueStore::Current();
    return store.persistent() ? store.file().string() : "the in-memory store";
}

}  // namespace engine
