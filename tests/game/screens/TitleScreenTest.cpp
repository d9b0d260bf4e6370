/*
 * Checks the title screen: sign-in, the buttons, the banner, the camera and the ball. Most tests
 * enter the scene, press a button in one frame and count the frames until its effect shows.
 * Sign-in and the start position are static state that outlasts a scene load, which some tests
 * rely on when they enter the title again. The flick test skips touch input, passes a finished
 * flick to the listener and measures the spin it adds to the ball.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "input/CustomInput.h"
#include "input/FlickEventArgs.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/RigidBody.h"
#include "platform/services/AdClient.h"
#include "platform/services/GameServices.h"
#include "screens/TitleTouchListener.h"

namespace {

// Frames from the press to quitting or opening the link, the press's own frame included: 1.25 s at
// 60 frames a second.
constexpr int kQuitOrLink = 75;

TEST_F(ScreensTest, TitleShowsTheSignInAndItsButtonsFromTheFrameAfterItCompletes) {
    world().LoadSceneNow("scene_title");
    auto achievements = Object("GooglePlayButton1").ref();
    auto leaderboards = Object("GooglePlayButton2").ref();
    Frames(1);
    EXPECT_EQ(Text("TestDisplay"), "ログイン失敗");
    EXPECT_FALSE(achievements->activeSelf());
    EXPECT_FALSE(leaderboards->activeSelf());

    // Stops at the end of the very frame in which sign-in completes. The title has not acted on it
    // by then, so the buttons are still hidden for this one frame.
    RunUntil([] { return GooglePlayGameService::IsLogin; });
    EXPECT_FALSE(achievements->activeSelf()) << "shown only from the next frame";
    Frames(1);
    EXPECT_EQ(Text("TestDisplay"), "ログイン成功");
    EXPECT_TRUE(achievements->activeSelf());
    EXPECT_TRUE(leaderboards->activeSelf());
}

TEST_F(ScreensTest, StartRunsFromTheStartPositionAndStageSelectKeepsTheChoice) {
    for (auto [button, expected] : {std::pair{"StartButton", 0}, std::pair{"SelectButton", 7}}) {
        SCOPED_TRACE(button);
        // Set again in each round, because Start puts it to 0. Stage select has to leave the 7
        // alone.
        CheckPoint::START_CHECK_POINT_ID = 7;
        Enter("scene_title");
        Click(button);
        EXPECT_EQ(CheckPoint::START_CHECK_POINT_ID, expected);
    }
}

TEST_F(ScreensTest, ExitQuitsOneAndAQuarterSecondsAfterThePressWithTheMusicOn) {
    Enter("scene_title");
    Click("ExitButton");
    // Click has already run the first frame, so 74 more make 75.
    EXPECT_EQ(1 + RunUntil([&] { return world().quitRequested(); }), kQuitOrLink);
    EXPECT_TRUE(Object("AudioManager").GetComponents<engine::AudioSource>().front()->isPlaying());
}

TEST_F(ScreensTest, RecommendedGamesOpensTheStoreLinkAndTheTitleCarriesOn) {
    std::vector<std::string> opened;
    // Records the links in place of opening them. The vector is captured by reference, and
    // comparing it as a whole also shows that just one link was opened.
    world().linkOpener = [&](const std::string& link) { opened.push_back(link); };
    Enter("scene_title");
    Click("OsusumeButton");
    EXPECT_EQ(1 + RunUntil([&] { return !opened.empty(); }), kQuitOrLink);
    EXPECT_EQ(opened, std::vector<std::string>{"market://search?q=pub:Flickball%20Team"});
    EXPECT_EQ(scene(), "scene_title");
    EXPECT_EQ(FadeAlpha(), 0.0f) << "back from the store, the title shows again";
    Click("RankingButton");
    // With the frame of the press this makes 96, the time of a transition from a fresh title: the
    // wait for the store link leaves nothing behind that delays or blocks the next button.
    EXPECT_EQ(FramesUntilScene("scene_ranking"), 95);
}

TEST_F(ScreensTest, LeavingTheTitleHidesTheBannerMovesTheCameraInAndSpinsTheBallUp) {
    Enter("scene_title");
    Frames(10);
    auto& ads = world().Service<engine::AdClient>();
    ASSERT_EQ(ads.ShownBanners().size(), 1u);
    engine::Transform& camera = Object("Main Camera").transform();
    // A copy, while camera is a reference that moves on with the scene.
    const glm::vec3 start = camera.position();
    const float spin = Object("Ball").GetComponent<engine::RigidBody>()->angularVelocity().y;
    ASSERT_GT(spin, 1.0f) << "the ball spins from the first frame";

    Click("SelectButton");
    Frames(30);
    EXPECT_TRUE(ads.ShownBanners().empty());
    const glm::vec3 now = camera.position();
    EXPECT_GT(now.z, start.z);
    // After half a second the camera is on its way in but has not come as far as -0.81.
    EXPECT_LT(now.z, -0.81f);
    EXPECT_GT(now.y, start.y);
    EXPECT_GT(Object("Ball").GetComponent<engine::RigidBody>()->angularVelocity().y, spin + 15.0f);
}

TEST_F(ScreensTest, GameServicesButtonsOpenTheirScreensUnlessATransitionIsUnderWay) {
    auto& services = world().Service<engine::GameServices>();
    for (auto [button, screen] :
         {std::pair{"GooglePlayButton1", "Achievements"}, std::pair{"GooglePlayButton2", "Leaderboards"}}) {
        SCOPED_TRACE(button);
        Enter("scene_title");
        // Sign-in has to be complete and one more frame run before the two buttons are shown and
        // can be pressed.
        RunUntil([] { return GooglePlayGameService::IsLogin; });
        Frames(1);
        // Starts a transition, during which the game services button must open nothing.
        Click("StartButton");
        Click(button);
        EXPECT_FALSE(services.screen().has_value());

        // Loading the title again drops the transition. Sign-in still holds from before, so a
        // single frame is enough to bring the buttons back.
        Enter("scene_title");
        Frames(1);
        Click(button);
        ASSERT_TRUE(services.screen().has_value());
        EXPECT_EQ(services.screen()->title, screen);
        // A tap closes the services screen. It has to be gone before the next round, which begins
        // by expecting none.
        FrameWith([](engine::Input& in) { in.MouseDown({240, 400}); });
        FrameWith([](engine::Input& in) { in.MouseUp({240, 400}); });
        ASSERT_FALSE(services.screen().has_value());
    }
}

struct Flick {
    glm::vec2 moved;
    const char* direction;
    glm::vec3 axis;
};

// Lets googletest name the direction when a case fails, where it would otherwise print the bytes
// of the struct.
void PrintTo(const Flick& f, std::ostream* os) { *os << f.direction; }

class TitleFlickTest : public ScreensTest, public ::testing::WithParamInterface<Flick> {};

TEST_P(TitleFlickTest, SpinsTheBallAboutTheAxisOfTheFlick) {
    const Flick& flick = GetParam();
    Enter("scene_title");
    Frames(2);
    auto& ball = Object("Ball");
    auto& body = *ball.GetComponent<engine::RigidBody>();
    // The ball turns by itself on the title, so the flick is judged by the speed gained and not by
    // the speed reached.
    const glm::vec3 before = body.angularVelocity();
    auto start = std::make_shared<CustomInput>();
    auto end = std::make_shared<CustomInput>();
    // The flick runs from the default start to this point in 0.1 s, so 100 pixels give the logged
    // speed of 100 / 0.1 = 1000.
    end->ScreenPosition = glm::vec3(flick.moved, 0.0f);
    end->Time = 0.1f;
    ball.GetComponent<TitleTouchListener>()->OnFlickComplete(ball, FlickEventArgs(start, end));
    Frames(1);
    // 35 over one step of 0.02 s on the ball's inertia of 0.1, less a little damping.
    const glm::vec3 gained = body.angularVelocity() - before;
    EXPECT_NEAR(gained.x, flick.axis.x * 7.0f, 0.2f);
    EXPECT_NEAR(gained.y, flick.axis.y * 7.0f, 0.2f);
    EXPECT_NEAR(gained.z, 0.0f, 0.2f);
    EXPECT_EQ(t.log->Texts().back(), std::string("★★★OnFlickComplete [") + flick.direction + "] Speed[" +
                                         (flick.axis == glm::vec3(0.0f) ? "0.000" : "1000.000") +
                                         "] Accel[0.000] ElapseTime[0.100]");
}

INSTANTIATE_TEST_SUITE_P(Directions, TitleFlickTest,
                         ::testing::Values(Flick{{0, 100}, "Up", {1, 0, 0}},
                                           Flick{{0, -100}, "Down", {-1, 0, 0}},
                                           Flick{{-100, 0}, "Left", {0, 1, 0}},
                                           Flick{{100, 0}, "Right", {0, -1, 0}},
                                           Flick{{0, 0}, "None", {0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.direction); });

}  // namespace
