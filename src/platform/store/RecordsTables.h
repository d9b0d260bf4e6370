#pragma once

#include <optional>
#include <string>

#include "platform/store/Database.h"

namespace engine {

// Tables of their own in the current records database, beside the key-value entries (so that erasing those
// leaves them); without a current store, in a database of this session only.
class RecordsTables {
  public:
    explicit RecordsTables(const char* schema) : schema_(schema) {}

    // The database in use, with the tables in place.
    Database& Get();
    // Where they are, for error lines.
    std::string Where() const;

  private:
    const char* schema_;
    std::optional<Database> session_;
};

}  // namespace engine
