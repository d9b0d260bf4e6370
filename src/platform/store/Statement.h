#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// One prepared SQL statement. Values only ever enter through bound parameters (numbered from 1).
// Failures throw DatabaseError.
class Statement {
  public:
    Statement(sqlite3* db, std::string_view sql);

    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, int64_t number);
    // Runs to the next row; false once the statement is done.
    bool Step();
    // Columns of the current row, numbered from 0.
    std::string Text(int column) const;
    int64_t Int(int column) const;
    // Ready to run again, with no values bound; never throws.
    void Reset();

  private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const;
    };

    void Check(int result) const;

    sqlite3* db_;
    std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
};

// The use of a statement kept from one call to the next: it is reset when the use ends, so that it holds no
// read transaction between uses.
class KeptStatement {
  public:
    explicit KeptStatement(Statement& statement) : statement_(statement) {}
    KeptStatement(const KeptStatement&) = delete;
    KeptStatement& operator=(const KeptStatement&) = delete;
    ~KeptStatement() { statement_.Reset(); }
    Statement* operator->() const { return &statement_; }

  private:
    Statement& statement_;
};

}  // namespace engine
