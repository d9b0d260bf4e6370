#pragma once

#include "service/Sql.h"

namespace service {

// Brings the database to the newest schema, one numbered migration after the other, each in a transaction of
// its own. Returns the schema's version.
int Migrate(Sql& sql);

// The newest schema's version.
int SchemaVersion();

}  // namespace service
