/*
 * Checks the game's service component by its log entries, the shared IsLogin flag and what the
 * client has recorded. Its sign-in and report calls return false even when they go on to succeed,
 * because the answer arrives on a later frame. The tests therefore note the length of the log,
 * make the call, run frames if needed, and compare the entries added since then.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "online/GooglePlayGameService.h"
#include "online/GooglePlayGameServiceID.h"
#include "services/ServicesWorld.h"

using engine::GameServices;
using engine::SignInAnswer;

namespace {

class GooglePlayGameServiceTest : public ::testing::Test {
  protected:
    // IsLogin is static and outlives the world, so it is cleared before and after each test.
    // Otherwise a sign-in in one test would decide the result of the next.
    GooglePlayGameServiceTest() { GooglePlayGameService::IsLogin = false; }
    ~GooglePlayGameServiceTest() override { GooglePlayGameService::IsLogin = false; }

    // A component on "GameSystem", started.
    GooglePlayGameService& Service(bool autoSignIn = false) {
        auto& service = t.world.CreateObject("GameSystem").AddComponent<GooglePlayGameService>();
        // Set before the first frame, because the component reads it when it starts.
        service.AutoSignIn = autoSignIn;
        t.Frames(1);
        return service;
    }
    GameServices& client() { return t.world.Service<GameServices>(); }
    void SignIn(GooglePlayGameService& service, SignInAnswer answer) {
        // The answer is chosen before the request, and the two frames afterwards let it reach the
        // component.
        client().signInAnswer = answer;
        service.GooglePlayGamesSignIn();
        t.Frames(2);
    }
    std::vector<std::string> LogFrom(size_t first) const {
        auto texts = t.log->Texts();
        // The index must not exceed the number of entries; when it equals it, the result is empty.
        // The texts are copies, so later entries do not change a list already taken.
        return {texts.begin() + static_cast<long>(first), texts.end()};
    }

    ServicesWorld t;
};

TEST_F(GooglePlayGameServiceTest, SignInLogsThePlayerAndSetsIsLogin) {
    auto& service = Service();
    const size_t before = t.log->entries.size();
    EXPECT_FALSE(service.GooglePlayGamesSignIn());
    // Nothing has been answered yet: the flag changes during the frames below, not inside the
    // call.
    EXPECT_FALSE(GooglePlayGameService::IsLogin);
    t.Frames(2);
    EXPECT_TRUE(GooglePlayGameService::IsLogin);
    // Three entries in this order; the last is a single entry that holds three lines of text.
    EXPECT_EQ(LogFrom(before), (std::vector<std::string>{"login: True", "Authentication successful",
                                                         "Username: " + client().userName() + "\nUser ID: " +
                                                             client().userId() + "\nIsUnderage: False"}));
}

TEST_F(GooglePlayGameServiceTest, FailedSignInAfterASuccessfulOneClearsIsLoginAndSignOutDoesNot) {
    auto& service = Service();
    SignIn(service, SignInAnswer::Succeed);
    ASSERT_TRUE(GooglePlayGameService::IsLogin);
    const size_t before = t.log->entries.size();
    SignIn(service, SignInAnswer::Fail);
    EXPECT_FALSE(GooglePlayGameService::IsLogin);
    EXPECT_EQ(LogFrom(before), (std::vector<std::string>{"login: False", "Authentication failed"}));

    SignIn(service, SignInAnswer::Succeed);
    service.GooglePlayGamesSignOut();
    t.Frames(2);
    // IsLogin keeps the answer of the last sign-in and is not touched by signing out. To learn
    // whether the player is signed in now, ask the client.
    EXPECT_TRUE(GooglePlayGameService::IsLogin);
    EXPECT_FALSE(client().signedIn());
}

TEST_F(GooglePlayGameServiceTest, StartActivatesAndSignsInOnlyWhenAutoSignInIsSet) {
    for (bool autoSignIn : {false, true}) {
        ServicesWorld world;
        // A new world does not reset the static flag, so each round clears it.
        GooglePlayGameService::IsLogin = false;
        world.world.CreateObject("GameSystem").AddComponent<GooglePlayGameService>().AutoSignIn = autoSignIn;
        world.Frames(3);
        EXPECT_TRUE(world.world.Service<GameServices>().active());
        EXPECT_EQ(GooglePlayGameService::IsLogin, autoSignIn);
        // Looks for the common start of both outcomes, so with AutoSignIn off not even a failed
        // attempt may be logged.
        EXPECT_EQ(world.log->Contains("login: "), autoSignIn);
    }
}

// One reporting call of the component: operation is the method's name as it appears in the log, id
// the identifier logged first, and send makes the call.
struct Report {
    const char* operation;
    std::string id;
    std::function<bool(GooglePlayGameService&)> send;
};

// The order matters, because the test of successful reports picks entries by position. Index 26 is
// the highest the tables accept; 27 is refused in a later test.
const std::vector<Report> kReports = {
    {"GooglePlayGamesSetAchievement", std::string(GooglePlayGameServiceID::AchievementID_CheckPoint[3]),
     [](GooglePlayGameService& s) { return s.GooglePlayGamesSetAchievement(3); }},
    {"GooglePlayGamesSetLeaderboard",
     std::string(GooglePlayGameServiceID::AchievementID_LeaderboardIDTime[26]),
     [](GooglePlayGameService& s) { return s.GooglePlayGamesSetLeaderboard(26, 41270); }},
    {"GooglePlayGamesSetLeaderboardALL",
     std::string(GooglePlayGameServiceID::AchievementID_LeaderboardIDTotalTime),
     [](GooglePlayGameService& s) { return s.GooglePlayGamesSetLeaderboardALL(1234560); }},
};

TEST_F(GooglePlayGameServiceTest, ReportWhileSignedOutLogsItsFailureWithinTheCall) {
    auto& service = Service();
    for (const Report& report : kReports) {
        const size_t before = t.log->entries.size();
        EXPECT_FALSE(report.send(service));
        // No frame runs between the call and this check: a signed-out client answers at once, so
        // the id and the failure are both logged inside the call.
        EXPECT_EQ(LogFrom(before),
                  (std::vector<std::string>{report.id, std::string(report.operation) + " failed"}));
    }
}

TEST_F(GooglePlayGameServiceTest, ReportWhileSignedInSucceedsOnALaterFrame) {
    auto& service = Service();
    SignIn(service, SignInAnswer::Succeed);
    for (const Report& report : kReports) {
        const size_t before = t.log->entries.size();
        // Sent from inside a frame, so that the id alone is logged at first and the outcome
        // follows in the next frame.
        t.InFrame([&] { EXPECT_FALSE(report.send(service)); });
        EXPECT_EQ(LogFrom(before), std::vector<std::string>{report.id});
        t.Frames(1);
        EXPECT_EQ(LogFrom(before),
                  (std::vector<std::string>{report.id, std::string(report.operation) + " successful"}));
    }
    // The achievement is kept apart from the scores: entry 0 is the only unlock, while entries 1
    // and 2 are best times on two different boards.
    EXPECT_EQ(client().records().UnlockedAchievements(), std::vector<std::string>{kReports[0].id});
    EXPECT_EQ(client().records().BestScores(), (std::vector<std::pair<std::string, int64_t>>{
                                                   {kReports[1].id, 41270}, {kReports[2].id, 1234560}}));
}

TEST_F(GooglePlayGameServiceTest, CheckpointOutsideTheTablesIsRefusedBeforeAnythingIsLogged) {
    auto& service = Service();
    SignIn(service, SignInAnswer::Succeed);
    const size_t before = t.log->entries.size();
    // One past the last index and one below the first. The index is checked before the id is
    // logged, so the exception leaves no entry behind.
    for (int32_t stage : {27, -1}) {
        EXPECT_THROW(service.GooglePlayGamesSetAchievement(stage), std::out_of_range) << stage;
        EXPECT_THROW(service.GooglePlayGamesSetLeaderboard(stage, 1000), std::out_of_range) << stage;
    }
    // These frames would bring the answer to any report that had been sent, so the unchanged log
    // shows that none was.
    t.Frames(2);
    EXPECT_EQ(t.log->entries.size(), before);
    EXPECT_TRUE(client().records().BestScores().empty());
}

TEST_F(GooglePlayGameServiceTest, ScreensOpenWhetherSignedInOrNot) {
    // AutoSignIn stays off and nothing signs in, so both screens open for a signed-out client, and
    // the second takes the place of the first.
    auto& service = Service();
    service.GooglePlayGamesShowAchievement();
    EXPECT_EQ(client().screen()->title, "Achievements");
    service.GooglePlayGamesShowLeaderboardAll();
    EXPECT_EQ(client().screen()->title, "Leaderboards");
}

}  // namespace
