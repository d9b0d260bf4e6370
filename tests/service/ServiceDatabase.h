#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/store/Database.h"
#include "service/GamesService.h"
#include "service/SqliteSql.h"
#ifdef FLICKBALL_SERVICE_NETWORK
#include <unistd.h>

#include "service/postgres/PostgresSql.h"
#endif

// The service's tests run on every backend: SQLite always, PostgreSQL when FLICKBALL_TEST_POSTGRES names a
// server (make check starts one). Each PostgreSQL test gets a schema of its own, so that tests run side by
// side.
class ServiceDatabase : public ::testing::TestWithParam<std::string> {
  protected:
    void SetUp() override {
        if (GetParam() == "sqlite") {
            db_ = std::make_unique<engine::Database>(engine::Database::OpenInMemory());
            sql = std::make_unique<service::SqliteSql>(*db_);
        } else {
#ifdef FLICKBALL_SERVICE_NETWORK
            const char* url = std::getenv("FLICKBALL_TEST_POSTGRES");
            if (!url || !*url) GTEST_SKIP() << "no PostgreSQL server (FLICKBALL_TEST_POSTGRES)";
            auto postgres = std::make_unique<service::PostgresSql>(url);
            schema_ = "test_" + std::to_string(::getpid()) + "_" + std::to_string(++schemas_);
            postgres->Exec("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE; CREATE SCHEMA " + schema_ +
                           "; SET search_path TO " + schema_);
            sql = std::move(postgres);
#else
            GTEST_SKIP() << "no PostgreSQL client in this build";
#endif
        }
        games = std::make_unique<service::GamesService>(*sql);
    }
    // The statements go before the connection they were prepared on.
    void TearDown() override {
        games.reset();
        if (!schema_.empty() && sql) sql->Exec("DROP SCHEMA " + schema_ + " CASCADE");
        sql.reset();
    }

    std::unique_ptr<service::Sql> sql;
    std::unique_ptr<service::GamesService> games;

  private:
    static inline int schemas_ = 0;
    std::unique_ptr<engine::Database> db_;
    std::string schema_;
};

#define SERVICE_BACKENDS(suite)                                                          \
    INSTANTIATE_TEST_SUITE_P(Backends, suite, ::testing::Values("sqlite", "postgresql"), \
                             [](const auto& info) { return info.param; })
