#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/store/Database.h"
#include "service/Sql.h"

namespace service {

// The service on SQLite: its own file (the server's, in write-ahead-log mode), or a database it shares with
// its owner (the game's records.db).
class SqliteSql : public Sql {
  public:
    // Opens or creates the file, in WAL mode with a busy wait, so that several processes may share it.
    static SqliteSql OpenFile(const std::string& file);
    // Uses `db`, which must outlive this.
    explicit SqliteSql(engine::Database& db) : db_(&db) {}

    SqlRows Run(std::string_view sql, const std::vector<SqlValue>& values) override;
    void Transaction(const std::function<void()>& work) override;
    void Exec(std::string_view script) override;

  private:
    explicit SqliteSql(std::unique_ptr<engine::Database> owned)
        : owned_(std::move(owned)), db_(owned_.get()) {}

    std::unique_ptr<engine::Database> owned_;
    engine::Database* db_;
    std::map<std::string, engine::Statement, std::less<>> kept_;
    int depth_ = 0;
};

}  // namespace service
