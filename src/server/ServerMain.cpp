/*
 * Checks the command line, blocks the stop signals, opens the database and stacks GamesService,
 * HttpApi and HttpServer on top of it. Each layer is built from the one before, so their order of
 * declaration in Serve also makes them go away in reverse, server first. The main thread then
 * serves requests until a second thread, waiting for a signal, stops the server.
 */
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <memory>
#include <regex>
#include <thread>

#include "service/Clock.h"
#include "service/GamesService.h"
#include "service/SqliteSql.h"
#include "service/http/HttpApi.h"
#include "service/net/HttpServer.h"
#include "service/postgres/PostgresSql.h"

// flickball-server: the games service over HTTP. Exit codes: 0 stopped by SIGINT or SIGTERM, 1 cannot open
// the database or listen, 2 bad usage.

namespace {

// Milliseconds from an arbitrary starting point, fit for measuring intervals: setting the system
// clock does not move them. HttpApi gets UnixMs beside it for the time of day.
int64_t SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The database named on the command line, or service.db in the data directory.
std::unique_ptr<service::Sql> OpenDatabase(const std::string& database, const std::filesystem::path& dataDir,
                                           std::string& described) {
    // A given URL wins: the data directory is then neither created nor touched, although
    // --data-dir is still required.
    if (!database.empty()) {
        // The URL may hold a password: only its host part is shown.
        described = "PostgreSQL at " + std::regex_replace(database, std::regex(R"(//[^@/]*@)"), "//");
        return std::make_unique<service::PostgresSql>(database);
    }
    // A directory that exists already is accepted, and the chmod applies to it too, before the
    // database file is opened inside.
    std::filesystem::create_directories(dataDir);
    ::chmod(dataDir.c_str(), 0700);
    const std::filesystem::path file = dataDir / "service.db";
    described = "SQLite " + file.string();
    return std::make_unique<service::SqliteSql>(service::SqliteSql::OpenFile(file.string()));
}

int Serve(int argc, char** argv) {
    CLI::App app{"flickball-server: the games service (players, achievements, leaderboards) over HTTP"};
    std::string listen = "127.0.0.1:8787";
    std::string dataDir;
    std::string database;
    service::HttpServerSettings settings;
    app.add_option("--listen", listen, "ADDRESS:PORT to serve on; port 0 picks a free one")
        ->capture_default_str();
    app.add_option("--data-dir", dataDir, "directory of the SQLite database (service.db)")->required();
    app.add_option("--database", database, "a PostgreSQL database instead: postgresql://USER@HOST:PORT/NAME");
    app.add_option("--cors-origin", settings.corsOrigins,
                   "an origin whose pages may call the API (repeatable)");
    app.add_option("--tls-cert", settings.tlsCert, "serve HTTPS with this PEM certificate chain");
    app.add_option("--tls-key", settings.tlsKey, "and this PEM private key");
    app.add_option("--threads", settings.threads, "request threads")
        ->capture_default_str()
        ->check(CLI::Range(1, 1024));
    app.set_version_flag("--version", std::string("flickball-server ") + FLICKBALL_VERSION);
    try {
        // --help and --version also arrive as a ParseError; app.exit prints their text and returns
        // 0.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e);
    }
    // An IPv6 host needs its brackets, since a bare host may not contain a colon: "[::1]:8787"
    // gives "[::1]" and "8787", while "::1:8787" is refused. At most five digits keep stoi from
    // overflowing, and 99999 then fails the range check.
    static const std::regex address(R"((\[[0-9a-fA-F:]+\]|[^:\s]+):([0-9]{1,5}))");
    // The matches point into listen, which must stay unchanged as long as m is read below.
    std::smatch m;
    if (!std::regex_match(listen, m, address) || std::stoi(m[2]) > 65535) {
        std::cerr << "flickball-server: --listen: '" << listen << "' is not ADDRESS:PORT\n";
        return 2;
    }
    std::string host = m[1];
    // Bind and IsLoopback get the bare address, "::1" for "[::1]"; the printed URL uses m[1],
    // which keeps the brackets.
    if (host.front() == '[') host = host.substr(1, host.size() - 2);
    if (settings.tlsCert.empty() != settings.tlsKey.empty()) {
        std::cerr << "flickball-server: --tls-cert and --tls-key go together\n";
        return 2;
    }

    // SIGINT and SIGTERM are waited for by one thread, so that no request thread is interrupted by them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads inherit the mask of the one that creates them, so this has to come before any thread
    // starts. A signal that arrives early stays pending until sigwait takes it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    std::unique_ptr<service::Sql> sql;
    std::unique_ptr<service::GamesService> games;
    std::string described;
    try {
        sql = OpenDatabase(database, dataDir, described);
        games = std::make_unique<service::GamesService>(*sql);
    } catch (const std::exception& e) {
        std::cerr << "flickball-server: cannot open the database: " << e.what() << "\n";
        return 1;
    }
    service::HttpApi api(*games, {}, service::UnixMs, SteadyMs);
    service::HttpServer server(api, settings);
    // Yields the port actually bound, which for a requested 0 differs from m[2]; the line printed
    // below therefore uses this value.
    const auto port = server.Bind(host, std::stoi(m[2]));
    if (!port) {
        std::cerr << "flickball-server: cannot listen on " << listen << "\n";
        return 1;
    }
    // The certificate alone decides, because the check above let through both files or neither.
    const bool tls = !settings.tlsCert.empty();
    std::cout << "flickball-server: listening on " << (tls ? "https" : "http") << "://" << m[1] << ":"
              << *port << " (" << described << ")\n";
    if (!service::IsLoopback(host) && !tls) {
        std::cout
            << "flickball-server: reachable beyond this machine without TLS; put it behind a reverse proxy "
               "that serves HTTPS (docs/deploy.md)\n";
    }
    // Run blocks from here on, so without the flush a reader on a pipe might not see the address
    // until the server stops.
    std::cout << std::flush;
    // The lambda uses server and stopSignals by reference, so it must be joined before Serve
    // returns.
    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.Stop();
    });
    const bool served = server.Run();
    // Wakes the waiting thread if serving ended without a signal; else the signal stays pending, blocked.
    ::kill(::getpid(), SIGTERM);
    stopper.join();
    std::cout << "flickball-server: stopped\n";
    return served ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Exceptions that Serve does not turn into an exit code itself end here, with their message
    // and code 1.
    try {
        return Serve(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "flickball-server: " << e.what() << "\n";
        return 1;
    }
}
