/*
 * Wraps one SQLite statement from preparation to finalizing and turns failing result codes into
 * DatabaseError. Callers bind, step and then read columns; a kept statement goes through Reset
 * before its next use.
 */
#include "platform/store/Statement.h"

#include <sqlite3.h>

#include "platform/store/DatabaseError.h"

namespace engine {

void Statement::Finalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    sqlite3_stmt* statement = nullptr;
    Check(sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr));
    statement_.reset(statement);
}

Statement& Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's text may go away before Step.
    Check(sqlite3_bind_text(statement_.get(), index, text.data(), static_cast<int>(text.size()),
                            SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::Bind(int index, int64_t number) {
    Check(sqlite3_bind_int64(statement_.get(), index, number));
    return *this;
}

bool Statement::Step() {
    int result = sqlite3_step(statement_.get());
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    Check(result);
    return false;
}

std::string Statement::Text(int column) const {
    // The text is fetched before its length, because fetching may convert the value and change its
    // byte count. A NULL column reads as an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_.get(), column));
    return text ? std::string(text, sqlite3_column_bytes(statement_.get(), column)) : std::string();
}

int64_t Statement::Int(int column) const { return sqlite3_column_int64(statement_.get(), column); }

int Statement::columns() const { return sqlite3_column_count(statement_.get()); }

bool Statement::IsNull(int column) const {
    return sqlite3_column_type(statement_.get(), column) == SQLITE_NULL;
}

void Statement::Reset() {
    sqlite3_reset(statement_.get());
    // Resetting alone would keep the old values bound.
    sqlite3_clear_bindings(statement_.get());
}

void Statement::Check(int result) const {
    // The low byte is the primary code: the extended 517 (busy snapshot) becomes 5 (busy).
    if (result != SQLITE_OK) throw DatabaseError(result & 0xff, sqlite3_errmsg(db_));
}

}  // namespace engine
