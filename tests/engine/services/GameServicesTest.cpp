/*
 * Drives the game services client through simulated frames: signing in, reporting progress and
 * scores, and opening the screens that list them. Requests made while signed in are answered
 * through a callback in a later frame, so tests run a few frames before they look at results;
 * reports made while signed out are answered inside the call. The fixture activates the client but
 * leaves it signed out, and tests that need a session call SignIn first.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/services/GameServices.h"
#include "services/ServicesWorld.h"

using engine::GameServices;
using engine::SignInAnswer;

namespace {

// The answers a request got, with the frame each arrived in.
struct Answers {
    std::vector<std::pair<bool, int64_t>> got;
    GameServices::Completion Record(engine::World& world) {
        // The frame number is read when the answer arrives, not when the request is made. The
        // callback keeps references to this object and the world, so both have to outlive the
        // request.
        return [this, &world](bool success) { got.emplace_back(success, world.frameCount()); };
    }
};

class GameServicesTest : public ::testing::Test {
  protected:
    // Activation comes first because the client throws on requests made before it.
    GameServicesTest() : services(t.world.Service<GameServices>()) { services.Activate(); }

    void SignIn() {
        services.Authenticate([](bool) {});
        t.Frames(2);
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(services.signedIn());
    }

    ServicesWorld t;
    GameServices& services;
    Answers answers;
};

TEST_F(GameServicesTest, SignInAnswersOnALaterFrameAsSet) {
    struct Case {
        SignInAnswer answer;
        std::vector<bool> expected;
    };
    for (const Case& c : {Case{SignInAnswer::Succeed, {true}}, Case{SignInAnswer::Fail, {false}},
                          Case{SignInAnswer::NeverAnswer, {}}}) {
        // A new world for each case, so no session or pending answer carries over from the one
        // before.
        ServicesWorld world;
        auto& client = world.world.Service<GameServices>();
        client.Activate();
        client.signInAnswer = c.answer;
        Answers signIn;
        const int64_t asked = world.InFrame([&] { client.Authenticate(signIn.Record(world.world)); });
        EXPECT_TRUE(signIn.got.empty());
        // Ten frames are far more than an answer needs, which shows that an answer comes once and
        // that NeverAnswer stays silent.
        world.Frames(10);
        std::vector<bool> outcomes;
        for (const auto& [success, frame] : signIn.got) {
            outcomes.push_back(success);
            // A request made in frame n is answered in frame n + 1.
            EXPECT_EQ(frame, asked + 1);
        }
        EXPECT_EQ(outcomes, c.expected);
        EXPECT_EQ(client.signedIn(), c.answer == SignInAnswer::Succeed);
    }
}

TEST_F(GameServicesTest, FailedSignInSignsOutAndSignOutEndsTheSession) {
    SignIn();
    services.signInAnswer = SignInAnswer::Fail;
    services.Authenticate([](bool) {});
    // The old session lasts until the failed answer arrives, and ends with it.
    EXPECT_TRUE(services.signedIn());
    t.Frames(2);
    EXPECT_FALSE(services.signedIn());

    services.signInAnswer = SignInAnswer::Succeed;
    SignIn();
    services.SignOut();
    // Signing out takes effect at once, with no frame in between.
    EXPECT_FALSE(services.signedIn());
}

TEST_F(GameServicesTest, ReportsFailWithinTheCallWhileSignedOut) {
    services.ReportProgress("a1", 100.0, answers.Record(t.world));
    services.ReportScore(5000, "board", answers.Record(t.world));
    ASSERT_EQ(answers.got.size(), 2u);
    EXPECT_FALSE(answers.got[0].first);
    EXPECT_FALSE(answers.got[1].first);
    // Further frames must not bring a second answer to the refused reports.
    t.Frames(3);
    EXPECT_EQ(answers.got.size(), 2u);
    EXPECT_TRUE(services.records().UnlockedAchievements().empty());
    EXPECT_TRUE(services.records().BestScores().empty());
}

TEST_F(GameServicesTest, ReportsSucceedOnALaterFrameWhileSignedIn) {
    SignIn();
    const int64_t asked = t.InFrame([&] {
        services.ReportProgress("a1", 100.0, answers.Record(t.world));
        services.ReportScore(5000, "board", answers.Record(t.world));
    });
    t.Frames(3);
    // Both answers arrive in the same frame, the one after the request.
    EXPECT_EQ(answers.got, (std::vector<std::pair<bool, int64_t>>{{true, asked + 1}, {true, asked + 1}}));
    EXPECT_EQ(services.records().UnlockedAchievements(), std::vector<std::string>{"a1"});
    EXPECT_EQ(services.records().BestScores(),
              (std::vector<std::pair<std::string, int64_t>>{{"board", 5000}}));
}

TEST_F(GameServicesTest, LeaderboardsKeepTheLowestTimeAndPartialProgressUnlocksNothing) {
    SignIn();
    // The best value comes second, so keeping either the first or the last score would give a
    // wrong result.
    for (int64_t score : {5000, 3000, 4000}) services.ReportScore(score, "board", answers.Record(t.world));
    services.ReportProgress("half", 50.0, answers.Record(t.world));
    t.Frames(2);
    // Three scores and one progress report: a score that is no record and progress that unlocks
    // nothing are still answered.
    EXPECT_EQ(answers.got.size(), 4u);
    EXPECT_EQ(services.records().BestScores(),
              (std::vector<std::pair<std::string, int64_t>>{{"board", 3000}}));
    EXPECT_TRUE(services.records().UnlockedAchievements().empty());
}

TEST_F(GameServicesTest, ScreensListAchievementsAndBestTimes) {
    // The screens open while signed out too, with one line of text in place of an empty list.
    services.ShowAchievements();
    EXPECT_EQ(services.screen()->lines, std::vector<std::string>{"No achievement unlocked yet"});
    services.ShowLeaderboards();
    EXPECT_EQ(services.screen()->lines, std::vector<std::string>{"No score posted yet"});

    SignIn();
    // Reported as b, then a, yet listed as a, then b, so the order is not that of the reports.
    services.ReportProgress("b", 100.0, [](bool) {});
    services.ReportProgress("a", 100.0, [](bool) {});
    services.ReportScore(83460, "board1", [](bool) {});
    services.ReportScore(6000070, "board2", [](bool) {});
    t.Frames(2);
    services.ShowAchievements();
    EXPECT_EQ(services.screen()->title, "Achievements");
    EXPECT_EQ(services.screen()->lines, (std::vector<std::string>{"a", "b"}));
    services.ShowLeaderboards();
    EXPECT_EQ(services.screen()->title, "Leaderboards");
    // Scores are milliseconds: 83460 is 1 minute and 23.46 seconds, and 6000070 is 100 minutes and
    // 0.07 seconds. Minutes run on past 59 instead of turning into hours.
    EXPECT_EQ(services.screen()->lines, (std::vector<std::string>{"board1  01:23.46", "board2  100:00.07"}));
}

TEST_F(GameServicesTest, ScreenClosesOnAPressOfALaterFrame) {
    for (const Press& press : {kMousePress, kTouchPress, kScriptedClick}) {
        // The press that opened the screen does not close it.
        t.FrameWith([&](engine::Input& in) {
            press.feed(in);
            services.ShowAchievements();
        });
        t.FrameWith(ReleasePointer);
        EXPECT_TRUE(services.screen()) << press.name;
        t.FrameWith(press.feed);
        EXPECT_FALSE(services.screen()) << press.name;
        t.FrameWith(ReleasePointer);
    }
    services.ShowLeaderboards();
    t.Frames(1);
    // A request to close an ad is not meant for this screen, which stays open.
    t.FrameWith(kAdClose.feed);
    EXPECT_TRUE(services.screen());

    // Escape (the back key on a phone) and the gamepad's B close it too.
    const Press backs[] = {
        {"escape", [](engine::Input& in) { in.SetKey(engine::Key::Escape, true); }},
        {"pad B", [](engine::Input& in) { in.SetPadButton(engine::PadButton::B, true); }},
    };
    for (const Press& back : backs) {
        services.ShowAchievements();
        // Gets past the opening frame, so that the key press belongs to a later one.
        t.Frames(1);
        t.FrameWith(back.feed);
        EXPECT_FALSE(services.screen()) << back.name;
        // Lets the key go, so the next round begins with nothing held.
        t.FrameWith([](engine::Input& in) { in.ReleaseAll(); });
    }
}

TEST_F(GameServicesTest, AchievementsWithTitlesAreListedLockedOrUnlocked) {
    // With titles set, locked achievements are listed as well and the title replaces the id;
    // without them, the screen lists just the ids of unlocked ones.
    services.achievementTitles = {{"a", "First"}, {"b", "Second"}};
    SignIn();
    services.ReportProgress("b", 100.0, [](bool) {});
    t.Frames(2);
    services.ShowAchievements();
    EXPECT_EQ(services.screen()->lines, (std::vector<std::string>{"First  LOCKED", "Second  UNLOCKED"}));
}

TEST_F(GameServicesTest, RequestsBeforeActivationAreRefused) {
    // The fixture's own client is already active, so this needs a new one.
    ServicesWorld fresh;
    auto& client = fresh.world.Service<GameServices>();
    EXPECT_THROW(client.Authenticate([](bool) {}), std::logic_error);
    EXPECT_THROW(client.ReportScore(1, "board", [](bool) {}), std::logic_error);
    EXPECT_THROW(client.ShowAchievements(), std::logic_error);
    client.Activate();
    // Activating a second time is allowed and changes nothing for the request after it.
    client.Activate();
    EXPECT_NO_THROW(client.Authenticate([](bool) {}));
}

TEST_F(GameServicesTest, HandlerThatThrowsIsLoggedAndTheOthersStillRun) {
    SignIn();
    services.ReportScore(1, "board", [](bool) { throw std::runtime_error("broken handler"); });
    services.ReportScore(2, "board", answers.Record(t.world));
    t.Frames(2);
    EXPECT_TRUE(t.log->Contains("game services handler: broken handler"));
    // The one answer is the second report's, so the exception from the first handler did not stop
    // it.
    EXPECT_EQ(answers.got.size(), 1u);
}

}  // namespace
