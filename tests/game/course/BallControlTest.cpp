/*
 * Drives the ball of a small course through simulated touches, flicks, keys and elapsed time, and
 * checks its velocity, position, log lines and sounds. Build loads the scene and lets it settle,
 * and Open then puts the game into play; tests that skip Open check that input is ignored before
 * that. Reading the log or the sounds also empties them, so a test drains them before the action
 * it measures. The hovering ball feels pushes without gravity or friction, but is exposed to the
 * fall check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <memory>
#include <string>
#include <vector>

#include "CourseWorld.h"
#include "course/TouchListener.h"
#include "input/TouchManager.h"
#include "platform/services/AdClient.h"

using namespace engine;

namespace {

// A floor with the ball resting on it, or the ball hovering high above nothing (its gravity off).
class BallControlTest : public ::testing::Test {
  protected:
    void Build(bool hovering) {
        c.Load("scene_01", [hovering](World& w) {
            coursekit::AddCourseScreen(w);
            auto& stage = w.CreateObject("stageObject");
            if (!hovering) coursekit::AddFloor(w, stage, "Floor", {0, 0, 0}, {20, 0.5f, 20});
            coursekit::AddBall(w, stage, hovering ? glm::vec3(0, 50, 0) : glm::vec3(0, 0.5f, 0));
        });
        ball = &c.Object("Ball");
        listener = ball->GetComponent<TouchListener>();
        body = ball->GetComponent<RigidBody>();
        // Gravity goes off before the frames below run, or the ball would already have dropped
        // from its start at height 50.
        if (hovering) body->setUseGravity(false);
        countdown = c.Object("GameSystem").GetComponent<Countdown>();
        c.Frames(30);
    }
    void Open() {
        GameScript::isStartCountDownFinish = true;
        countdown->ReStart();
    }
    // The lines of the log that tell the double tap's state.
    std::vector<std::string> TapLog() {
        std::vector<std::string> lines;
        for (const auto& text : c.TakeLog()) {
            if (text == "down" || text == "reset" || text == "double tap") lines.push_back(text);
        }
        return lines;
    }
    // A press held for three frames, then `frames` frames from its start to the next step.
    void Tap(int frames) {
        c.Frames(1, [](Input& in) { in.MouseDown({240, 400}); });
        c.Frames(2);
        c.Frames(1, [](Input& in) { in.MouseUp({240, 400}); });
        // The press and release above take four frames, so the count must be at least four: Tap(6)
        // waits two more, which puts the next press 6/60 = 0.1 s after this one.
        c.Frames(frames - 4);
    }
    FlickEventArgs Flick(glm::vec2 moved) {
        // The start keeps its default position and time, so the whole movement and the 0.1 s
        // duration come from the end.
        auto start = std::make_shared<CustomInput>();
        auto end = std::make_shared<CustomInput>();
        end->ScreenPosition = glm::vec3(moved, 0);
        end->Time = 0.1f;
        return FlickEventArgs(start, end);
    }

    CourseWorld c;
    GameObject* ball = nullptr;
    TouchListener* listener = nullptr;
    RigidBody* body = nullptr;
    Countdown* countdown = nullptr;
};

}  // namespace

TEST_F(BallControlTest, NothingMovesTheBallBeforeGoWhileContactsStillCount) {
    Build(false);
    c.TakeLog();
    const glm::vec3 rest = ball->transform().position();
    // An upward drag of 160 units, with an arrow key and the jump key on its last frame; once play
    // is open, such input would push the ball or make it jump.
    c.Frames(1, [](Input& in) { in.MouseDown({240, 300}); });
    for (float y : {340.0f, 380.0f, 420.0f}) c.Frames(1, [y](Input& in) { in.MouseMove({240, y}); });
    c.Frames(1, [](Input& in) {
        in.MouseUp({240, 460});
        in.SetKey(Key::Up, true);
        in.SetKey(Key::Space, true);
    });
    c.Frames(60);
    const glm::vec3 now = ball->transform().position();
    EXPECT_NEAR(now.x, rest.x, 1e-4);
    EXPECT_NEAR(now.z, rest.z, 1e-4);
    EXPECT_NEAR(now.y, rest.y, 1e-3);
    EXPECT_TRUE(c.TakeLog().empty());
    EXPECT_TRUE(c.TakeSounds().empty());
    // The time of the last ground contact keeps following the clock, within three frames (0.05 s),
    // although play has not opened.
    EXPECT_NEAR(listener->lastGroundedTime, c.world().time(), 0.05);
}

TEST_F(BallControlTest, NoFallResetBeforeGo) {
    Build(true);
    ball->transform().setPosition({5, 30, 5});
    // Longer than the 2.6 s within which an opened game sends a ball above nothing back, as the
    // fall tests below show.
    c.Seconds(4.0);
    EXPECT_EQ(ball->transform().position(), glm::vec3(5, 30, 5));
}

struct PushCase {
    const char* name;
    glm::vec2 moved;
    glm::vec3 velocity;
};

TEST_F(BallControlTest, AFlickPushesAlongTheWorldAxisOfItsDirection) {
    // Up on the screen is minus z in the world and left is plus x. A diagonal of equal parts
    // counts as Up, and a flick without movement pushes nothing but still logs its line.
    const std::vector<PushCase> cases = {
        {"Up", {0, 30}, {0, 0, -0.7f}},    {"Down", {0, -30}, {0, 0, 0.7f}}, {"Left", {-30, 0}, {0.7f, 0, 0}},
        {"Right", {30, 0}, {-0.7f, 0, 0}}, {"Up", {30, 30}, {0, 0, -0.7f}},  {"None", {0, 0}, {0, 0, 0}},
    };
    Build(true);
    Open();
    GameObject& manager = c.Object("TouchManager");
    for (const auto& push : cases) {
        body->setVelocity(glm::vec3(0));
        c.TakeLog();
        // Raised on the manager directly, so the case does not depend on how touches are
        // recognised as flicks.
        TouchManager::Instance()->FlickComplete.Raise(manager, Flick(push.moved));
        c.Frames(2);
        glm::vec3 v = body->velocity();
        EXPECT_NEAR(glm::length(v - push.velocity), 0.0f, 1e-4) << push.name << " " << push.moved.x;
        auto log = c.TakeLog();
        ASSERT_EQ(log.size(), 1u) << push.name;
        EXPECT_EQ(log[0].rfind(std::string("★★★OnFlickComplete [") + push.name + "] Speed[", 0), 0u)
            << log[0];
    }
}

// After the goal the ball rests on the goal pad until the scene changes: held keys, a jump and a long time
// above nothing leave it where it is.
TEST_F(BallControlTest, AfterTheGoalNothingMovesOrResetsTheBall) {
    Build(true);
    Open();
    // Puts the listener into its state after the goal by hand, as this scene has no goal pad to
    // land on.
    listener->isGoalFirst = false;
    GameObject& manager = c.Object("TouchManager");
    c.TakeLog();
    const glm::vec3 rest = ball->transform().position();
    TouchManager::Instance()->FlickComplete.Raise(manager, Flick({0, 30}));
    c.Frames(1, [](Input& in) { in.MouseDown({240, 400}); });
    c.Frames(2);
    c.Frames(1, [](Input& in) { in.SetKey(Key::Space, true); });
    c.Frames(240, [](Input& in) { in.SetKey(Key::Up, true); });
    EXPECT_EQ(body->velocity(), glm::vec3(0));
    EXPECT_EQ(ball->transform().position(), rest);
    EXPECT_TRUE(c.TakeLog().empty());
    EXPECT_TRUE(c.TakeSounds().empty());
}

struct KeyCase {
    Key key;
    glm::vec3 direction;
};

// Thirty frames of a held key add 30 × (1/60 × 80) newtons over 0.02 s steps: 0.8 m/s.
TEST_F(BallControlTest, HeldArrowKeysPushAlongTheWorldAxes) {
    const std::vector<KeyCase> cases = {
        {Key::Up, {0, 0, -1}}, {Key::Down, {0, 0, 1}}, {Key::Left, {1, 0, 0}}, {Key::Right, {-1, 0, 0}}};
    Build(true);
    Open();
    for (const auto& k : cases) {
        body->setVelocity(glm::vec3(0));
        // Holds off the fall check of the ball hovering above nothing.
        listener->lastGroundedTime = static_cast<float>(c.world().time());
        c.Frames(30, [&](Input& in) { in.SetKey(k.key, true); });
        // Two frames last 0.033 s, longer than a physics step of 0.02 s, so the force of the last
        // held frame still takes effect. The tolerance of 0.03 just covers one frame's share, 0.8
        // / 30 = 0.027 m/s.
        c.Frames(2, [&](Input& in) { in.SetKey(k.key, false); });
        EXPECT_NEAR(glm::length(body->velocity() - k.direction * 0.8f), 0.0f, 0.03f) << KeyName(k.key);
    }
}

struct TapCase {
    const char* name;
    int framesApart;
    std::vector<std::string> log;
    bool jumps;
};

TEST_F(BallControlTest, ASecondTapWithinTheWindowJumps) {
    // The window is 0.2 s, or 12 frames. A second press inside it logs a double tap and no reset;
    // a later one opens a window of its own, which runs out in the 30 frames of the second tap.
    const std::vector<TapCase> cases = {
        {"0.1 s apart", 6, {"down", "double tap"}, true},
        {"0.25 s apart", 15, {"down", "reset", "down", "reset"}, false},
        // The frame that closes the window leaves the touch for the next frame, which opens a new window.
        {"0.2 s apart", 12, {"down", "reset", "down", "reset"}, false},
    };
    Build(false);
    Open();
    for (const auto& tap : cases) {
        TapLog();
        c.TakeSounds();
        Tap(tap.framesApart);
        Tap(30);
        EXPECT_EQ(TapLog(), tap.log) << tap.name;
        EXPECT_EQ(c.TakeSounds(), tap.jumps ? std::vector<std::string>{"jump"} : std::vector<std::string>{})
            << tap.name;
        // Gives a ball that jumped 1.5 s to come down before the next case.
        c.Frames(90);
    }
}

TEST_F(BallControlTest, SpaceJumpsInTheAirAndKeepsTheFallCheckAwayButTapsDoNot) {
    Build(true);
    Open();
    const glm::vec3 start = ball->transform().position();
    // A round takes about 2.1 s and the three together more than 6 s, well past the fall delay, so
    // the ball stays up because a jump starts that delay afresh.
    for (int jump = 0; jump < 3; ++jump) {
        c.Frames(1, [](Input& in) { in.SetKey(Key::Space, true); });
        c.Frames(1, [](Input& in) { in.SetKey(Key::Space, false); });
        Tap(6);
        c.Seconds(2.0);
    }
    EXPECT_NEAR(body->velocity().y, 15.0f, 1e-3);
    EXPECT_GT(ball->transform().position().y, start.y + 20.0f);
    EXPECT_EQ(c.TakeSounds(), (std::vector<std::string>{"jump", "jump", "jump"}));
    EXPECT_TRUE(TapLog().empty());
}

TEST_F(BallControlTest, TheFirstFallResetsSilentlyAndLaterOnesRetryAndRestartTheStopwatch) {
    Build(true);
    Open();
    const glm::vec3 start = listener->startPosition;
    // Moved aside so that the return to the start can be seen. The reset comes between 2.0 and 2.6
    // s after play opens.
    ball->transform().setPosition(start + glm::vec3(3, 0, 0));
    c.Seconds(2.0);
    EXPECT_NE(ball->transform().position(), start);
    c.Seconds(0.6);
    EXPECT_EQ(ball->transform().position(), start);
    EXPECT_TRUE(body->rotationFrozen());
    EXPECT_TRUE(c.TakeSounds().empty());
    // The seconds part still shows 02: the silent first reset leaves the stopwatch running.
    EXPECT_EQ(c.Shown("CountLabel")[1], "02");

    ball->transform().setPosition(start + glm::vec3(3, 0, 0));
    c.Seconds(2.6);
    EXPECT_EQ(ball->transform().position(), start);
    EXPECT_EQ(c.TakeSounds(), std::vector<std::string>{"retry"});
    EXPECT_EQ(c.Shown("CountLabel")[1], "00");
}

TEST_F(BallControlTest, AGroundWithinTenUnitsBelowKeepsTheFallCheckAway) {
    c.Load("scene_01", [](World& w) {
        coursekit::AddCourseScreen(w);
        auto& stage = w.CreateObject("stageObject");
        coursekit::AddFloor(w, stage, "Near", {0, 0, 0}, {4, 0.5f, 4});
        coursekit::AddFloor(w, stage, "Far", {10, 0, 0}, {4, 0.5f, 4});
        coursekit::AddBall(w, stage, {0, 9.5f, 0});
    });
    // This test loads its own scene, so the fixture's ball, listener, body and countdown stay null
    // and this local ball hides the member.
    GameObject& ball = c.Object("Ball");
    ball.GetComponent<RigidBody>()->setUseGravity(false);
    GameScript::isStartCountDownFinish = true;
    c.Seconds(3.0);
    EXPECT_TRUE(c.TakeSounds().empty());
    EXPECT_EQ(ball.transform().position(), glm::vec3(0, 9.5f, 0));
    // Over the far floor 10.5 units down the probe finds nothing.
    ball.transform().setPosition({10, 10.5f, 0});
    c.Seconds(2.6);
    EXPECT_EQ(ball.transform().position(), glm::vec3(0, 9.5f, 0));
}

// A press begun on the course and let go under a full-screen ad ends, for the ball, once the ad has gone.
TEST_F(BallControlTest, APressReleasedUnderAnAdStillEndsItsTouch) {
    Build(false);
    Open();
    c.Frames(1, [](Input& in) { in.MouseDown({240, 400}); });
    c.Frames(2);
    auto ad = c.world().Service<AdClient>().CreateInterstitial("unit");
    // The callback is handed to the ad itself, so it captures a plain pointer; the local ad keeps
    // hold of the object through the test.
    ad->OnLoaded([shown = ad.get()] { shown->Show(); });
    ad->Load(AdRequest{});
    c.Frames(3);
    ASSERT_EQ(ad->state(), AdInterstitial::State::Shown);
    c.Frames(1, [](Input& in) { in.MouseUp({240, 400}); });
    c.Frames(2);
    c.Frames(1, [](Input& in) { in.AddAction({UiAction::Kind::AdClose, ""}); });
    c.Frames(3);
    auto log = c.TakeLog();
    auto starts =
        std::count_if(log.begin(), log.end(), [](auto& l) { return l.rfind("OnTouchStart", 0) == 0; });
    // The press held across the ad must not be taken for a second touch once play resumes.
    EXPECT_EQ(starts, 1);
    EXPECT_NE(std::find(log.begin(), log.end(), "OnTouchEnd X=240 Y=400"), log.end());
    EXPECT_FALSE(listener->isTouchDown);
}
