/*
 * Tells unreadable database content apart from other SQLite failures.
 */
#include "platform/store/DatabaseError.h"

#include <sqlite3.h>

namespace engine {

bool DatabaseError::damaged() const { return code_ == SQLITE_NOTADB || code_ == SQLITE_CORRUPT; }

}  // namespace engine
