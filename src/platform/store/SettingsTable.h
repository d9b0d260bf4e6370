#pragma once

#include <map>
#include <string>

#include "platform/store/RecordsTables.h"

namespace engine {

// The player's settings as text by name, in a table of their own in the records database (see
// RecordsTables). A failed read or write is logged as one error line.
class SettingsTable {
  public:
    std::map<std::string, std::string> Load();
    bool Set(const std::string& name, const std::string& value);

  private:
    RecordsTables tables_{
        "CREATE TABLE IF NOT EXISTS settings (name TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) "
        "WITHOUT ROWID"};
};

}  // namespace engine
