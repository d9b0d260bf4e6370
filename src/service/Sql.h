#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace service {

using SqlValue = std::variant<int64_t, std::string>;

// One result row; every cell as the database's text, or none for NULL.
struct SqlRow {
    std::vector<std::optional<std::string>> cells;

    bool IsNull(size_t column) const { return !cells.at(column); }
    const std::string& Text(size_t column) const;
    int64_t Int(size_t column) const;
};

using SqlRows = std::vector<SqlRow>;

// A failed statement or connection, with the database's message.
class SqlError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One connection to the service's database, SQLite or PostgreSQL. Statements are written once for both:
// values only enter as the parameters ?1, ?2…, and each statement is prepared once per connection and kept.
class Sql {
  public:
    virtual ~Sql() = default;

    virtual SqlRows Run(std::string_view sql, const std::vector<SqlValue>& values) = 0;
    SqlRows Run(std::string_view sql) { return Run(sql, {}); }
    // All of `work` or nothing of it; a call inside another joins the outer one.
    virtual void Transaction(const std::function<void()>& work) = 0;
    // A script of statements that take no values: the schema's migrations only.
    virtual void Exec(std::string_view script) = 0;
};

}  // namespace service
