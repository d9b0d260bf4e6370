/*
 * Runs the service's SQL on one SQLite database and turns the engine's DatabaseError into
 * SqlError, so that callers meet one kind of failure. Run keeps its prepared statements in kept_
 * under their SQL text, while Transaction sends BEGIN, COMMIT and ROLLBACK through Exec and marks
 * in depth_ that one is open.
 */
#include "service/SqliteSql.h"

#include "platform/store/DatabaseError.h"

namespace service {

SqliteSql SqliteSql::OpenFile(const std::string& file) {
    try {
        auto db = std::make_unique<engine::Database>(engine::Database::OpenFile(file));
        db->Exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA busy_timeout = 5000;");
        return SqliteSql(std::move(db));
    } catch (const engine::DatabaseError& e) {
        throw SqlError(file + ": " + e.what());
    }
}

SqlRows SqliteSql::Run(std::string_view sql, const std::vector<SqlValue>& values) {
    try {
        auto kept = kept_.find(sql);
        if (kept == kept_.end()) kept = kept_.emplace(std::string(sql), db_->Prepare(sql)).first;
        engine::Statement& statement = kept->second;
        statement.Reset();
        for (size_t i = 0; i < values.size(); ++i) {
            // SQLite numbers parameters from 1, so values[0] goes to ?1.
            const int index = static_cast<int>(i) + 1;
            std::visit([&](const auto& value) { statement.Bind(index, value); }, values[i]);
        }
        SqlRows rows;
        while (statement.Step()) {
            SqlRow& row = rows.emplace_back();
            for (int column = 0; column < statement.columns(); ++column) {
                if (statement.IsNull(column)) {
                    row.cells.emplace_back();
                } else {
                    row.cells.emplace_back(statement.Text(column));
                }
            }
        }
        statement.Reset();
        return rows;
    } catch (const engine::DatabaseError& e) {
        // When Prepare itself failed, nothing was kept; otherwise the statement goes back to its
        // start instead of staying half read.
        if (auto kept = kept_.find(sql); kept != kept_.end()) kept->second.Reset();
        throw SqlError(e.what());
    }
}

void SqliteSql::Transaction(const std::function<void()>& work) {
    if (depth_ > 0) {
        // The inner call neither begins nor commits: its exception undoes the work only by passing
        // up through the outermost call.
        work();
        return;
    }
    // IMMEDIATE takes the write lock at once: two processes that both read first could not both write.
    Exec("BEGIN IMMEDIATE");
    ++depth_;
    try {
        work();
        --depth_;
        Exec("COMMIT");
    } catch (...) {
        // Right for both ways here: work threw at depth 1, or COMMIT failed after the decrement.
        depth_ = 0;
        try {
            Exec("ROLLBACK");
        } catch (const SqlError&) {
            // A failed COMMIT may have ended the transaction already.
        }
        throw;
    }
}

void SqliteSql::Exec(std::string_view script) {
    try {
        db_->Exec(script);
    } catch (const engine::DatabaseError& e) {
        throw SqlError(e.what());
    }
}

}  // namespace service
