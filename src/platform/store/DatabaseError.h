#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// A failed SQLite call, with SQLite's primary result code.
class DatabaseError : public std::runtime_error {
  public:
    DatabaseError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }
    // The file's content is unreadable (not a database, or damaged), as opposed to a file that cannot be
    // reached.
    bool damaged() const;

  private:
    int code_;
};

}  // namespace engine
