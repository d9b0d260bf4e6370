/*
 * Runs the service's SQL on one PostgreSQL connection. Run prepares each distinct statement once
 * and sends its values as text; Exec takes a whole script. Both join the transaction that
 * Transaction has opened, or else make and commit their own. Errors of libpqxx leave as SqlError,
 * so callers need not know the library.
 */
#include "service/postgres/PostgresSql.h"

#include <pqxx/pqxx>

namespace service {

struct PostgresSql::Connection {
    explicit Connection(const std::string& url) : link(url) {}
    pqxx::connection link;
    // Points at a local of Transaction and owns nothing; null when no transaction is open.
    pqxx::work* transaction = nullptr;
};

namespace {

template <class Work>
auto Guarded(Work&& work) {
    try {
        return work();
    } catch (const pqxx::failure& e) {
        throw SqlError(std::string("PostgreSQL: ") + e.what());
    }
}

std::string AsText(const SqlValue& value) {
    if (const auto* number = std::get_if<int64_t>(&value)) return std::to_string(*number);
    return std::get<std::string>(value);
}

}  // namespace

PostgresSql::PostgresSql(const std::string& url)
    : connection_(Guarded([&] { return std::make_unique<Connection>(url); })) {}

PostgresSql::~PostgresSql() = default;

// Changes each `?`, so `a = ?1 AND b = ?2` becomes `a = $1 AND b = $2`. Statements must therefore
// use `?` for parameters only.
std::string PostgresSql::Dialect(std::string_view sql) {
    std::string out(sql);
    for (char& c : out) {
        if (c == '?') c = '$';
    }
    return out;
}

// Names run s0, s1 and so on; they stay unique because no entry is ever removed. The returned
// reference stays valid, as a std::map does not move its entries.
const std::string& PostgresSql::Prepared(std::string_view sql) {
    auto kept = prepared_.find(sql);
    if (kept != prepared_.end()) return kept->second;
    std::string name = "s" + std::to_string(prepared_.size());
    connection_->link.prepare(name, Dialect(sql));
    return prepared_.emplace(std::string(sql), std::move(name)).first->second;
}

SqlRows PostgresSql::Run(std::string_view sql, const std::vector<SqlValue>& values) {
    return Guarded([&] {
        const std::string& name = Prepared(sql);
        std::vector<std::string> texts;
        texts.reserve(values.size());
        for (const auto& value : values) texts.push_back(AsText(value));
        auto run = [&](pqxx::transaction_base& work) {
            return work.exec_prepared(name, pqxx::prepare::make_dynamic_params(texts));
        };
        pqxx::result result;
        if (connection_->transaction) {
            result = run(*connection_->transaction);
        } else {
            pqxx::work work(connection_->link);
            result = run(work);
            work.commit();
        }
        SqlRows rows;
        rows.reserve(result.size());
        for (const auto& fields : result) {
            SqlRow& row = rows.emplace_back();
            for (const auto& field : fields) {
                if (field.is_null()) {
                    // A null becomes an empty cell, distinct from a cell holding an empty string.
                    row.cells.emplace_back();
                } else {
                    row.cells.emplace_back(field.c_str());
                }
            }
        }
        return rows;
    });
}

void PostgresSql::Transaction(const std::function<void()>& work) {
    // A nested call joins the outer transaction, so its work is committed or rolled back with the
    // outer one.
    if (connection_->transaction) {
        work();
        return;
    }
    Guarded([&] {
        pqxx::work transaction(connection_->link);
        connection_->transaction = &transaction;
        try {
            work();
        } catch (...) {
            // Cleared before the local transaction is destroyed, which rolls it back; otherwise
            // later calls would use a dead object.
            connection_->transaction = nullptr;
            throw;
        }
        connection_->transaction = nullptr;
        transaction.commit();
        return 0;
    });
}

void PostgresSql::Exec(std::string_view script) {
    Guarded([&] {
        if (connection_->transaction) {
            connection_->transaction->exec(std::string(script));
        } else {
            pqxx::work work(connection_->link);
            work.exec(std::string(script));
            work.commit();
        }
        return 0;
    });
}

}  // namespace service
