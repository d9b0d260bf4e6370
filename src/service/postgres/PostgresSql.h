#pragma once

#include <map>
#include <memory>
#include <string>

#include "service/Sql.h"

namespace service {

// The service on PostgreSQL, one connection (libpqxx). Statements written with ?N take $N here.
class PostgresSql : public Sql {
  public:
    // `url` as libpq takes it: postgresql://user@host:port/database.
    explicit PostgresSql(const std::string& url);
    ~PostgresSql() override;

    SqlRows Run(std::string_view sql, const std::vector<SqlValue>& values) override;
    void Transaction(const std::function<void()>& work) override;
    void Exec(std::string_view script) override;

    // PostgreSQL's form of a statement: ?N becomes $N.
    static std::string Dialect(std::string_view sql);

  private:
    const std::string& Prepared(std::string_view sql);

    // libpqxx's connection and the transaction under way, if any.
    struct Connection;
    std::unique_ptr<Connection> connection_;
    std::map<std::string, std::string, std::less<>> prepared_;
};

}  // namespace service
