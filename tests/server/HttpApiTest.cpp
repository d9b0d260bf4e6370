/*
 * Drives HttpApi directly through Handle, without a socket, and checks the status and JSON of its
 * answers. Requests go through the API to GamesService and an in-memory SQLite database, so each
 * test starts with empty tables and sees what its earlier calls stored. Time is in two members
 * that the tests move by hand: now dates what is stored, steady refills the rate limits. Neither
 * advances by itself, so a whole test happens in one instant unless it says otherwise.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/store/Database.h"
#include "service/SqliteSql.h"
#include "service/http/HttpApi.h"

using nlohmann::json;
using service::HttpRequest;
using service::HttpResponse;

namespace {

// Friday 2025-12-26 00:00:00 UTC.
constexpr int64_t kFriday = 1'766'707'200'000;

// The API on an in-memory service, with clocks the test moves.
class HttpApiTest : public ::testing::Test {
  protected:
    HttpApiTest() { Make({}); }
    // Swaps the API for one with other limits; the players and scores live in games and stay. The
    // clocks read the fixture's members at each call, so a change to now or steady counts from the
    // next request on.
    void Make(service::HttpLimits limits) {
        api.reset();
        api = std::make_unique<service::HttpApi>(
            games, limits, [this] { return now; }, [this] { return steady; });
    }

    // An empty token sends an empty authorization value, which is how a request without one is
    // made. All calls share one client address and therefore one address limit.
    HttpResponse Call(const std::string& method, const std::string& path, const std::string& body = "",
                      const std::string& token = "", std::map<std::string, std::string> query = {}) {
        return api->Handle(
            {method, path, std::move(query), token.empty() ? "" : "Bearer " + token, body, "10.0.0.1"});
    }
    // A new player's token.
    std::string NewPlayer(const std::string& name) {
        const HttpResponse made = Call("POST", "/v1/players", json{{"name", name}}.dump());
        // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a
        // function that returns a string.
        EXPECT_EQ(made.status, 201) << made.body;
        return json::parse(made.body)["token"];
    }
    static json Body(const HttpResponse& response) { return json::parse(response.body); }

    // Each of these members is built from the one above it, so their order must stay: db, then
    // sql, then games. The constructor's body, which makes api, runs after all three exist, and
    // destruction goes the other way.
    engine::Database db = engine::Database::OpenInMemory();
    service::SqliteSql sql{db};
    service::GamesService games{sql};
    int64_t now = kFriday;
    int64_t steady = 0;
    std::unique_ptr<service::HttpApi> api;
};

TEST_F(HttpApiTest, HealthPlayersAndBoardsAnswerInTheirContractsShape) {
    // The extra parentheses are needed because the preprocessor doesn't treat braces as grouping:
    // the comma inside would split the macro's arguments.
    EXPECT_EQ(Body(Call("GET", "/v1/health")), (json{{"status", "ok"}}));

    const HttpResponse made = Call("POST", "/v1/players", R"({"name":"アリス"})");
    EXPECT_EQ(made.status, 201);
    const json player = Body(made);
    ASSERT_TRUE(player["player_id"].is_string() && player["token"].is_string()) << made.body;
    const std::string token = player["token"];
    const std::string bob = NewPlayer("bob");

    EXPECT_EQ(Call("POST", "/v1/scores/checkpoint-4", R"({"score_ms":8000})", token).status, 200);
    EXPECT_EQ(Call("POST", "/v1/scores/checkpoint-4", R"({"score_ms":7000})", bob).status, 200);
    // A lower time is better: 7500 improves on this player's own 8000 but stays behind bob's 7000,
    // hence improved with rank 2.
    EXPECT_EQ(Body(Call("POST", "/v1/scores/checkpoint-4", R"({"score_ms":7500})", token)),
              (json{{"board", "checkpoint-4"},
                    {"score_ms", 7500},
                    {"improved", true},
                    {"verified", false},
                    {"rank", 2}}));

    const json board =
        Body(Call("GET", "/v1/leaderboards/checkpoint-4", "", "", {{"window", "day"}, {"limit", "10"}}));
    EXPECT_EQ(board["board"], "checkpoint-4");
    EXPECT_EQ(board["window"], "day");
    EXPECT_EQ(board["players"], 2);
    ASSERT_EQ(board["entries"].size(), 2u);
    // The entry shows the improved 7500 and not the first 8000, as a player has one row per board.
    // A score posted as a bare time is unverified and has no run to name.
    EXPECT_EQ(board["entries"][1], (json{{"rank", 2},
                                         {"player_id", player["player_id"]},
                                         {"name", "アリス"},
                                         {"score_ms", 7500},
                                         {"verified", false},
                                         {"run_id", nullptr}}));
    // With room for one row, the board would otherwise start at rank 1; asking for the rows around
    // this player must return the one with rank 2.
    const json around = Body(Call("GET", "/v1/leaderboards/checkpoint-4", "", "",
                                  {{"limit", "1"}, {"around", player["player_id"].get<std::string>()}}));
    EXPECT_EQ(around["entries"].size(), 1u);
    EXPECT_EQ(around["entries"][0]["rank"], 2);

    EXPECT_EQ(Call("POST", "/v1/achievements/checkpoint-4", "{}", token).status, 200);
    // Moves the clock so that a second unlock could be told from the first: an overwritten time
    // would read kFriday + 1000.
    now += 1000;
    EXPECT_EQ(Body(Call("POST", "/v1/achievements/checkpoint-4", "{}", token))["unlocked_at"], kFriday)
        << "a second unlock keeps the first one's time";
    const json me = Body(Call("GET", "/v1/players/me", "", token));
    EXPECT_EQ(me["name"], "アリス");
    EXPECT_EQ(me["achievements"], (json::array({{{"id", "checkpoint-4"}, {"unlocked_at", kFriday}}})));
    EXPECT_EQ(me["bests"], (json{{"checkpoint-4", 7500}}));
    const json shares = Body(Call("GET", "/v1/achievements"));
    EXPECT_EQ(shares["players"], 2);
    // Index 3 is the fourth achievement, checkpoint-4. One of the two players has it, so the share
    // is 1 / 2 = 0.5.
    EXPECT_EQ(shares["achievements"][3], (json{{"id", "checkpoint-4"}, {"players", 1}, {"share", 0.5}}));

    // The token is not tied to the name: the same one still works after the change.
    EXPECT_EQ(Call("PUT", "/v1/players/me/name", R"({"name":"Alice"})", token).status, 200);
    EXPECT_EQ(Body(Call("GET", "/v1/players/me", "", token))["name"], "Alice");
}

TEST_F(HttpApiTest, HostileRequestsAreRefusedWithTheirStatus) {
    const std::string token = NewPlayer("alice");
    // A token starts with the player's id, up to the first dot. The wrong token below joins this
    // real id to a false remainder, so it tests the secret part and not an unknown player.
    const std::string id = token.substr(0, token.find('.'));
    struct Case {
        const char* what;
        HttpRequest request;
        int status;
    };
    // The fields are method, path, query, authorization, body and address. The control character
    // is written as a JSON escape, so that body parses and it is the name that gets refused.
    // "total" is a board but not an achievement, which is why the same word gives 404 under
    // achievements. The huge body is one byte over 64 KiB.
    const Case cases[] = {
        {"bad JSON", {"POST", "/v1/players", {}, "", "{\"name\":", ""}, 400},
        {"not an object", {"POST", "/v1/players", {}, "", "[1]", ""}, 400},
        {"name not a string", {"POST", "/v1/players", {}, "", R"({"name":5})", ""}, 400},
        {"empty name", {"POST", "/v1/players", {}, "", R"({"name":""})", ""}, 400},
        {"control in name", {"POST", "/v1/players", {}, "", "{\"name\":\"a\\u0007b\"}", ""}, 400},
        {"no token", {"POST", "/v1/scores/total", {}, "", R"({"score_ms":1})", ""}, 401},
        {"wrong token",
         {"POST", "/v1/scores/total", {}, "Bearer " + id + ".wrong", R"({"score_ms":1})", ""},
         401},
        {"not bearer", {"GET", "/v1/players/me", {}, "Basic " + token, "", ""}, 401},
        {"score not a number",
         {"POST", "/v1/scores/total", {}, "Bearer " + token, R"({"score_ms":"1"})", ""},
         400},
        {"fractional score",
         {"POST", "/v1/scores/total", {}, "Bearer " + token, R"({"score_ms":1.5})", ""},
         400},
        {"impossible score",
         {"POST", "/v1/scores/total", {}, "Bearer " + token, R"({"score_ms":-1})", ""},
         400},
        {"unknown board",
         {"POST", "/v1/scores/checkpoint-27", {}, "Bearer " + token, R"({"score_ms":1})", ""},
         404},
        {"unknown achievement", {"POST", "/v1/achievements/total", {}, "Bearer " + token, "{}", ""}, 404},
        {"unknown board read", {"GET", "/v1/leaderboards/checkpoint-0", {}, "", "", ""}, 404},
        {"bad window", {"GET", "/v1/leaderboards/total", {{"window", "year"}}, "", "", ""}, 400},
        {"bad limit", {"GET", "/v1/leaderboards/total", {{"limit", "101"}}, "", "", ""}, 400},
        {"limit not a number", {"GET", "/v1/leaderboards/total", {{"limit", "1e3"}}, "", "", ""}, 400},
        {"bad around", {"GET", "/v1/leaderboards/total", {{"around", "me"}}, "", "", ""}, 400},
        {"damaged cursor", {"GET", "/v1/leaderboards/total", {{"cursor", "1.2"}}, "", "", ""}, 400},
        {"huge body", {"POST", "/v1/players", {}, "", std::string(64 * 1024 + 1, ' '), ""}, 413},
        {"wrong method", {"DELETE", "/v1/health", {}, "", "", ""}, 404},
        {"unknown path", {"GET", "/v2/health", {}, "", "", ""}, 404},
        {"no path", {"GET", "", {}, "", "", ""}, 404},
        {"trailing slash", {"GET", "/v1/health/", {}, "", "", ""}, 404},
    };
    for (const Case& c : cases) {
        // The cases are const, so the address is set on a copy. They all share it while the steady
        // clock stands still, so the table has to fit within the default address burst, or later
        // cases would answer 429 in place of their own status.
        HttpRequest request = c.request;
        request.address = "10.0.0.2";
        const HttpResponse response = api->Handle(request);
        EXPECT_EQ(response.status, c.status) << c.what << ": " << response.body;
        // A refusal must still be JSON with an error member; Body would throw on anything else.
        EXPECT_TRUE(Body(response).contains("error")) << c.what;
    }
    // Nothing of it reached the board.
    EXPECT_EQ(Body(Call("GET", "/v1/leaderboards/total"))["players"], 0);
}

TEST_F(HttpApiTest, RatesAreLimitedByAddressByPlayerAndForNewAccounts) {
    // A burst is how many requests may come at once, and the per-second rate is how fast that
    // allowance grows back. The numbers are small and differ so that each limit can be reached
    // without the others hiding it.
    Make({.addressPerSecond = 2,
          .addressBurst = 3,
          .playerPerSecond = 1,
          .playerBurst = 2,
          .accountsPerSecond = 1,
          .accountsBurst = 1});
    auto from = [&](const std::string& address, const std::string& body = "") {
        return api->Handle({"POST", "/v1/players", {}, "", body.empty() ? R"({"name":"a"})" : body, address})
            .status;
    };
    // The first call uses up the single new account, so the second and third are refused although
    // the address may make three requests. The fourth is beyond that burst of three as well.
    EXPECT_EQ(from("10.0.0.1"), 201);
    EXPECT_EQ(from("10.0.0.1"), 429) << "one new account a second";
    EXPECT_EQ(from("10.0.0.1"), 429);
    EXPECT_EQ(from("10.0.0.1"), 429) << "and the address's burst is spent";
    EXPECT_EQ(from("10.0.0.9"), 201) << "another address has its own";
    // One second gives back one account and two requests, enough for this address to register
    // again.
    steady += 1000;
    EXPECT_EQ(from("10.0.0.1"), 201);

    steady += 10'000;
    // The account is made from an address not used before, so none of the allowances spent above
    // can get in the way.
    const std::string alice = [&] {
        const HttpResponse made =
            api->Handle({"POST", "/v1/players", {}, "", R"({"name":"alice"})", "10.0.0.3"});
        return Body(made)["token"].get<std::string>();
    }();
    // Each post comes from a different address, so the address limit can't be what refuses one.
    // The clock stands still meanwhile: the player's burst of two covers the first two posts, and
    // the third gets 429.
    auto post = [&](const std::string& address) {
        return api->Handle({"POST", "/v1/scores/total", {}, "Bearer " + alice, R"({"score_ms":5})", address})
            .status;
    };
    EXPECT_EQ(post("10.0.0.4"), 200);
    EXPECT_EQ(post("10.0.0.5"), 200);
    EXPECT_EQ(post("10.0.0.6"), 429) << "a player's burst, from whichever address";
}

}  // namespace
