/*
 * Starts real flickball-server processes on the loopback address, lets headless games play against
 * them and checks both sides: the games' logs, the servers' HTTP answers and their printed output.
 * Constructing a ServerProcess blocks until the server has printed its address or the wait runs
 * out, so tests assert a non-zero port before using it. Destroying one stops the server and waits
 * for it; tests use inner blocks to end a server before its port or database is used again. The
 * game's data folder carries its account from one Play to the next.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "platform/store/Database.h"
#include "service/postgres/PostgresSql.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A file that does not exist yet gives an empty string, which the wait for the server's address
// depends on.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A flickball-server process, stopped with SIGTERM at the end of the test.
class ServerProcess {
  public:
    // With listen left at 0 the system picks a free port, so parallel runs do not collide; the
    // real number is then read from the server's output.
    ServerProcess(const fs::path& dir, const std::string& name, const std::vector<std::string>& extra = {},
                  int listen = 0) {
        out_ = dir / (name + ".out");
        std::vector<std::string> args = {FLICKBALL_SERVER_BINARY, "--listen",
                                         "127.0.0.1:" + std::to_string(listen), "--data-dir",
                                         (dir / name).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        pid_ = ::fork();
        if (pid_ == 0) {
            std::vector<char*> argv;
            argv.reserve(args.size() + 1);
            for (auto& arg : args) argv.push_back(arg.data());
            argv.push_back(nullptr);
            // Done in the child before execv, which keeps the open descriptor, so the server's
            // standard output lands in the file polled below.
            if (!std::freopen(out_.c_str(), "w", stdout)) ::_exit(127);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        // At most 200 pauses of 25 ms, about 5 seconds. If no address appears, port stays 0.
        for (int i = 0; i < 200 && port == 0; ++i) {
            const std::string text = Read(out_);
            // The " (" after the address proves that the number is complete; without that check, a
            // read in mid-write could take 43210 for 43.
            if (const size_t at = text.find("127.0.0.1:");
                at != std::string::npos && text.find(" (", at) != std::string::npos) {
                port = std::stoi(text.substr(at + 10));
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(25));
            }
        }
    }
    ~ServerProcess() {
        // After a failed fork the id is -1, and kill(-1) would signal every process this user may
        // signal.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }
    // Without an answer this returns a null value, so the caller's comparison fails instead of
    // reading a reply that is not there.
    json Get(const std::string& path) const {
        httplib::Client client(url());
        auto reply = client.Get(path);
        return reply ? json::parse(reply->body) : json();
    }
    std::string output() const { return Read(out_); }

    int port = 0;

  private:
    pid_t pid_ = -1;
    fs::path out_;
};

class ServerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("flickball-server-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir);
    }
    // A headless game run on its own data directory against `url`; returns its log.
    std::string Play(const std::string& name, const std::string& url, const std::string& args) {
        // The name picks the data folder, so playing twice under one name is the same player
        // coming back, and a new name is a new player.
        const std::string command = std::string(FLICKBALL_BINARY) + " --headless --data-dir " +
                                    (dir / name).string() + " --services " + url + " --log " +
                                    (dir / (name + ".log")).string() + " " + args + " > " +
                                    (dir / (name + ".out")).string() + " 2>&1";
        // EXPECT and not ASSERT, because a fatal assertion needs a function that returns void.
        EXPECT_EQ(std::system(command.c_str()), 0) << Read(dir / (name + ".out"));
        return Read(dir / (name + ".log"));
    }

    fs::path dir;
};

TEST_F(ServerTest, TwoPlayersOnTwoDataDirectoriesSeeEachOtherOnTheBoard) {
    ServerProcess server(dir, "server");
    ASSERT_NE(server.port, 0) << server.output();
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(server.Get("/v1/health"), (json{{"status", "ok"}}));

    const std::string first = Play("first", server.url(), "--autoplay --seconds 40");
    const std::string second = Play("second", server.url(), "--autoplay --seconds 40");
    for (const std::string& log : {first, second}) {
        EXPECT_NE(log.find("\tAuthentication successful\n"), std::string::npos);
        EXPECT_NE(log.find("\tGooglePlayGamesSetAchievement successful\n"), std::string::npos);
        EXPECT_NE(log.find("\tGooglePlayGamesSetLeaderboard successful\n"), std::string::npos);
        EXPECT_EQ(log.find(" failed\n"), std::string::npos);
    }
    // "\\n" is a backslash and an n: the log writes a line break inside a message in this escaped
    // form. Matching it also keeps ID 1 from matching 10.
    EXPECT_NE(first.find("User ID: 1\\n"), std::string::npos);
    EXPECT_NE(second.find("User ID: 2\\n"), std::string::npos);
    const json board = server.Get("/v1/leaderboards/checkpoint-1?window=day&limit=10");
    EXPECT_EQ(board["players"], 2) << board.dump();
    EXPECT_EQ(board["entries"].size(), 2u);

    // A second run of the first player signs in to the same account.
    EXPECT_NE(Play("first", server.url(), "--until \"User ID\" --seconds 600").find("User ID: 1\\n"),
              std::string::npos);
    // The game keeps its token; the server's output names requests, never a token.
    auto db = engine::Database::OpenFile(dir / "first" / "records.db");
    auto select = db.Prepare("SELECT token FROM services_account");
    ASSERT_TRUE(select.Step());
    const std::string token = select.Text(0);
    // Searches for the part after the first dot: "abc" for a token "7.abc". Without a dot, npos +
    // 1 wraps to 0 and the whole token is searched for.
    EXPECT_EQ(server.output().find(token.substr(token.find('.') + 1)), std::string::npos);
    // Shows that requests do reach the output, so the missing token above is not just the result
    // of an empty file.
    EXPECT_NE(server.output().find("POST /v1/scores/checkpoint-1 200"), std::string::npos);
}

TEST_F(ServerTest, AServerThatLostTheAccountGivesTheGameANewOne) {
    int port = 0;
    {
        ServerProcess server(dir, "server");
        ASSERT_NE(server.port, 0) << server.output();
        port = server.port;
        // Leaves an account in the game's data folder, which the second Play starts with. The
        // block then ends, stopping the server and freeing its port.
        Play("game", server.url(), "--until \"User ID\" --seconds 600");
    }
    // The same address, a new database.
    ServerProcess fresh(dir, "fresh", {}, port);
    // If the old port could not be taken again, no address would be printed and port would be 0.
    ASSERT_EQ(fresh.port, port) << fresh.output();
    const std::string log = Play("game", fresh.url(), "--until \"User ID\" --seconds 600");
    EXPECT_NE(log.find("\tAuthentication successful\n"), std::string::npos);
    EXPECT_EQ(fresh.Get("/v1/achievements")["players"], 1);
}

TEST_F(ServerTest, AServerOutOfReachFailsSignInAndTheGameGoesOn) {
    // Play itself expects exit code 0, so this also checks that the game runs to its end without a
    // server.
    const std::string log = Play("alone", "http://127.0.0.1:9", "--autoplay --seconds 20");
    EXPECT_NE(log.find("\tlogin: False\n"), std::string::npos);
    EXPECT_NE(log.find("\tAuthentication failed\n"), std::string::npos);
    EXPECT_NE(log.find("\tGooglePlayGamesSetAchievement failed\n"), std::string::npos);
}

TEST_F(ServerTest, AHalfSentRequestIsDroppedAndTheServerGoesOn) {
    // With a single worker thread, a stalled request that was never dropped would block every
    // later one.
    ServerProcess server(dir, "server", {"--threads", "1"});
    ASSERT_NE(server.port, 0) << server.output();
    const int slow = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(server.port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(slow, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The header promises 100 bytes but only 4 of the body follow, so the server is left waiting
    // for the other 96.
    const std::string half = "POST /v1/players HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{\"na";
    ASSERT_EQ(::send(slow, half.data(), half.size(), 0), static_cast<ssize_t>(half.size()));
    // The server ends the stalled request (after its read timeout), then serves the next one on its one
    // thread.
    timeval wait{20, 0};
    ::setsockopt(slow, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char buffer[512];
    // 0 means the server closed the connection and a positive count means it answered first; both
    // are accepted. The receive timeout of 20 seconds gives -1, so a server that keeps waiting
    // fails the test instead of hanging it.
    const ssize_t got = ::recv(slow, buffer, sizeof buffer, 0);
    EXPECT_GE(got, 0) << "the server kept the stalled connection open";
    ::close(slow);
    EXPECT_EQ(server.Get("/v1/health"), (json{{"status", "ok"}}));
}

TEST_F(ServerTest, TwoServersOnOnePostgresDatabaseServeOneBoard) {
    const char* url = std::getenv("FLICKBALL_TEST_POSTGRES");
    if (!url || !*url) GTEST_SKIP() << "no PostgreSQL server (FLICKBALL_TEST_POSTGRES)";
    // A schema for each process lets several test runs share one database.
    const std::string schema = "servers_" + std::to_string(::getpid());
    service::PostgresSql admin(url);
    admin.Exec("DROP SCHEMA IF EXISTS " + schema + " CASCADE; CREATE SCHEMA " + schema);
    // %3D is an encoded "=", so each connection starts with search_path set to the new schema and
    // unqualified table names resolve there. The address from the environment must not have a
    // query part of its own.
    const std::string database = std::string(url) + "?options=-csearch_path%3D" + schema;
    {
        // The two servers have separate data folders and share only the database, so a score sent
        // to one can reach the other's board only through it. Both stop at the end of the block,
        // before the schema is dropped.
        ServerProcess a(dir, "a", {"--database", database});
        ServerProcess b(dir, "b", {"--database", database});
        ASSERT_NE(a.port, 0) << a.output();
        ASSERT_NE(b.port, 0) << b.output();
        Play("first", a.url(), "--autoplay --seconds 30");
        Play("second", b.url(), "--autoplay --seconds 30");
        const json fromA = a.Get("/v1/leaderboards/checkpoint-1?limit=10");
        const json fromB = b.Get("/v1/leaderboards/checkpoint-1?limit=10");
        EXPECT_EQ(fromA["players"], 2) << fromA.dump();
        EXPECT_EQ(fromA, fromB);
        // The password in the database's address is not shown.
        EXPECT_EQ(a.output().find("flickball:"), std::string::npos) << a.output();
    }
    admin.Exec("DROP SCHEMA " + schema + " CASCADE");
}

}  // namespace
