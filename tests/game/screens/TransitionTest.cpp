/*
 * Checks how the screens are left: by button, by back key and by the reload that follows deleting
 * the records. Times are counted in frames, with the frame of the press as the first, so Click or
 * HoldBackKey contributes its own frames before the wait is added. Many tests press something else
 * while a transition is under way, to settle which of the two wins and that the scene changes once
 * and on time. The deletion tests check that the dialog keeps input from the screen below it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ScreensFixture.h"
#include "audio/AudioManager.h"
#include "platform/audio/AudioSource.h"

namespace {

// Frames in a second, so that 2 * kSeconds reads as two seconds.
constexpr int kSeconds = ScreensTest::kFramesPerSecond;
// Press to the next scene, the frame of the press included: 1.0 s of waiting and 0.6 s of fade once the load
// is ready at the end of the press's frame.
constexpr int kPrepared = 96;
// The button on the screen and the back key take different times to reach the title: 120 frames or
// 2 s, against 75 frames or 1.25 s.
constexpr int kBackButton = 2 * kSeconds;
constexpr int kBackKey = 75;

struct Press {
    const char* from;
    const char* button;
    const char* to;
    int frames;
};

// googletest prints the parameter with this when a case fails; the cases themselves are only
// numbered.
std::ostream& operator<<(std::ostream& out, const Press& p) { return out << p.from << " " << p.button; }

class EveryButtonTransition : public ScreensTest, public ::testing::WithParamInterface<Press> {};

// A second press while the first is under way, soon after it or during its final fade, changes nothing.
TEST_P(EveryButtonTransition, ReachesItsSceneOnceAndOnTimeWhateverTheSecondPress) {
    const Press& press = GetParam();
    // The second press falls in frame 2 or in frame 71. A prepared transition has waited its 60
    // frames by the latter and is in its fade.
    for (int secondPressAfter : {1, 70}) {
        SCOPED_TRACE(secondPressAfter);
        // Scene loads are counted per round, and EnterSelectReady must not find the end line of
        // the round before.
        t.log->entries.clear();
        if (std::string(press.from) == "scene_select") {
            EnterSelectReady();
        } else {
            Enter(press.from);
        }
        Click(press.button);
        int frames = 1;
        Frames(secondPressAfter - 1);
        frames += secondPressAfter - 1;
        Click(press.button);
        // The count continues over both presses: in the second round 1 + 69 + 1 = 71 frames have
        // run, and a prepared transition needs 25 more to reach 96.
        frames += 1 + FramesUntilScene(press.to);
        EXPECT_EQ(frames, press.frames);
        EXPECT_LE(LogCount("Scene Loaded"), 1u);
        // Long enough for a second transition to show itself. A Back press obeyed in frame 71
        // would arrive in frame 190, and this wait goes on to frame 120 + 96 = 216.
        Frames(kPrepared);
        EXPECT_EQ(scene(), press.to) << "a second transition followed";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryButtonTransition,
                         ::testing::Values(Press{"scene_title", "StartButton", "scene_01", kPrepared},
                                           Press{"scene_title", "SelectButton", "scene_select", kPrepared},
                                           Press{"scene_title", "RankingButton", "scene_ranking", kPrepared},
                                           Press{"scene_select", "TryButton", "scene_01", kPrepared},
                                           Press{"scene_select", "BackButton", "scene_title", kBackButton},
                                           Press{"scene_ranking", "BackButton", "scene_title", kBackButton}));

TEST_F(ScreensTest, PreparedTransitionLogsItsLoadAndFadesTheMusic) {
    Enter("scene_title");
    Frames(5);
    engine::AudioSource& music = *Object("AudioManager").GetComponents<engine::AudioSource>().front();
    ASSERT_TRUE(music.isPlaying());
    // Entering the title has logged lines of its own; only those after this point belong to the
    // transition.
    const size_t before = t.log->entries.size();
    Click("RankingButton");
    Frames(1);
    auto texts = t.log->Texts();
    EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<long>(before), texts.end()),
              (std::vector<std::string>{"0", "0%", "100%", "Scene Loaded"}));
    // The music is silent and its clip released 62 frames after the press, well before the scene
    // changes in frame 96, so the reference to the source is still valid.
    Frames(kSeconds);
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(music.clip, nullptr);
}

TEST_F(ScreensTest, BackKeyHeldOnTheSelectScreenActsOnEveryFrameAndLoadsTheTitleAfterTheLast) {
    world().platform = engine::RuntimePlatform::Android;
    EnterSelectReady();
    HoldBackKey(10);
    // Each frame asks for the fade again, so the overlay has not begun to darken.
    EXPECT_EQ(FadeAlpha(), 0.0f);
    // Every held frame starts the wait over, so the 75 frames run from the last one; the tenth
    // frame is the 1 added here.
    EXPECT_EQ(1 + FramesUntilScene("scene_title"), kBackKey) << "counted from the tenth frame";
}

TEST_F(ScreensTest, BackKeyHeldOnTheRecordsScreenActsOnce) {
    world().platform = engine::RuntimePlatform::Android;
    Enter("scene_ranking");
    HoldBackKey(10);
    // Here the first frame counts and the other nine change nothing, so all ten held frames are
    // part of the 75.
    EXPECT_EQ(10 + FramesUntilScene("scene_title"), kBackKey) << "counted from the first frame";
}

TEST_F(ScreensTest, BackKeyHeldOnTheTitleQuitsOnce) {
    world().platform = engine::RuntimePlatform::Android;
    Enter("scene_title");
    HoldBackKey(10);
    EXPECT_EQ(10 + RunUntil([&] { return world().quitRequested(); }), kBackKey);
}

// The page pushes the back key's press and release within one frame.
TEST_F(ScreensTest, BackKeyPressedAndReleasedWithinOneFrameActsOnEveryScreen) {
    world().platform = engine::RuntimePlatform::Android;
    // Both changes reach the input before the frame runs, so by then the key is already up. A
    // screen that asked only whether it is held down would see nothing.
    auto tap = [&] {
        FrameWith([](engine::Input& in) {
            in.SetKey(engine::Key::Escape, true);
            in.SetKey(engine::Key::Escape, false);
        });
    };
    EnterSelectReady();
    tap();
    // RunUntil returns -1 when its limit is passed, so a positive count means that the scene was
    // reached.
    EXPECT_GT(FramesUntilScene("scene_title"), 0);
    Enter("scene_ranking");
    tap();
    EXPECT_GT(FramesUntilScene("scene_title"), 0);
    Enter("scene_title");
    tap();
    EXPECT_GT(RunUntil([&] { return world().quitRequested(); }), 0);
}

TEST_F(ScreensTest, BackKeyOnTheDesktopDoesNothing) {
    for (const char* screen : {"scene_title", "scene_select", "scene_ranking"}) {
        SCOPED_TRACE(screen);
        Enter(screen);
        // Three seconds outlast the 75 frames of the back key and the 120 of the back button, so a
        // transition that had been started would have ended by now.
        HoldBackKey(3 * kSeconds);
        EXPECT_EQ(scene(), screen);
        EXPECT_FALSE(world().quitRequested());
        EXPECT_EQ(FadeAlpha(), 0.0f);
    }
}

// The back key wins over a Try under way, before or during its final fade; the course is never let in.
TEST_F(ScreensTest, BackKeyDuringATryLoadsTheTitleInstead) {
    world().platform = engine::RuntimePlatform::Android;
    for (int keyAfter : {30, 70}) {
        SCOPED_TRACE(keyAfter);
        EnterSelectReady();
        Click("TryButton");
        Frames(keyAfter - 1);
        HoldBackKey(1);
        // The key is pressed in frame 31 or 71 of the Try and its own 75 frames start there,
        // whatever the Try had left to run.
        EXPECT_EQ(FramesUntilScene("scene_title"), kBackKey - 1);
        // Gives the replaced Try time to bring the course in after all, if its load were still
        // pending.
        Frames(2 * kSeconds);
        EXPECT_EQ(scene(), "scene_title");
    }
}

// Once the final fade has begun, nothing may replace it: the store link would keep the title with a load
// that is never let through.
TEST_F(ScreensTest, TitleButtonsAndBackKeyDuringTheFinalFadeAreIgnored) {
    std::vector<std::string> opened;
    world().linkOpener = [&](const std::string& link) { opened.push_back(link); };
    for (const char* button : {"OsusumeButton", "ExitButton", "SelectButton"}) {
        SCOPED_TRACE(button);
        Enter("scene_title");
        Click("StartButton");
        // The press and these frames make 70, so the next button comes in frame 71, inside the
        // fade that follows the first 60 frames. The course must still appear in frame 96, neither
        // delayed nor replaced.
        Frames(69);
        Click(button);
        EXPECT_EQ(71 + FramesUntilScene("scene_01"), kPrepared);
        EXPECT_FALSE(world().quitRequested());
    }
    EXPECT_TRUE(opened.empty());

    // The back key gets the same check as the buttons; on this platform it would otherwise quit
    // from the title.
    world().platform = engine::RuntimePlatform::Android;
    Enter("scene_title");
    Click("StartButton");
    Frames(69);
    HoldBackKey(1);
    EXPECT_EQ(71 + FramesUntilScene("scene_01"), kPrepared);
    EXPECT_FALSE(world().quitRequested());
}

class DeletionTest : public ScreensTest {
  protected:
    DeletionTest() {
        // Three keys in all, which is the count of 3 that the tests expect whenever nothing has
        // been deleted.
        store->SetString("CheckPoint_1", "true");
        store->SetString("CheckPointTime_1", "00:41.27");
        store->SetInt("CURRENT_CHECK_POINT", 1);
        Enter("scene_ranking");
        Frames(10);
        screen = Object("RankingSystem").ref();
    }
    // Looked up on each call, so that no reference to a source is held across the reload of the
    // scene.
    engine::AudioSource& Music() {
        return *Object("AudioManager").GetComponents<engine::AudioSource>().front();
    }

    engine::Ref<engine::GameObject> screen;
};

TEST_F(DeletionTest, ConfirmedReloadsTheRecordsAtOnceWithoutAFadeAndKeepsTheMusic) {
    ASSERT_EQ(Text("DisplayData1"), "00:41.27");
    const uint64_t piece = Music().playId();
    const double at = Music().time();
    Click("DeleteButton");
    Answer(true);
    // The scene has the same name before and after, so the expired reference to its old object is
    // what proves the reload.
    EXPECT_FALSE(screen) << "the records scene was not loaded again";
    EXPECT_EQ(scene(), "scene_ranking");
    // The new scene fills its labels in its first frame, so they are read after it.
    Frames(1);
    EXPECT_TRUE(store->List().empty());
    EXPECT_EQ(Text("DisplayData1"), "--------");
    EXPECT_EQ(Text("DisplayTotal"), "TOTAL --:--.--");
    EXPECT_EQ(FadeAlpha(), 0.0f);
    EXPECT_TRUE(Music().isPlaying());
    // The same play id with a later time means that the piece went on through the reload and was
    // not started again.
    EXPECT_EQ(Music().playId(), piece);
    EXPECT_GT(Music().time(), at);
}

TEST_F(DeletionTest, CancelledChangesNothing) {
    Click("DeleteButton");
    Answer(false);
    Frames(5);
    EXPECT_TRUE(screen);
    EXPECT_EQ(store->List().size(), 3u);
    EXPECT_EQ(Text("DisplayData1"), "00:41.27");
}

// Escape held for a while, Android's back key or the gamepad's B answer No; the screen below takes nothing of
// the press for its own way back.
TEST_F(DeletionTest, EscapeOrBAnswersNoAndTheScreenStays) {
    struct Way {
        const char* name;
        engine::RuntimePlatform platform;
        std::function<void(engine::Input&, bool)> press;
    };
    const Way ways[] = {
        {"Escape", engine::RuntimePlatform::Desktop,
         [](engine::Input& in, bool down) { in.SetKey(engine::Key::Escape, down); }},
        {"back key", engine::RuntimePlatform::Android,
         [](engine::Input& in, bool down) { in.SetKey(engine::Key::Escape, down); }},
        {"B", engine::RuntimePlatform::Desktop,
         [](engine::Input& in, bool down) { in.SetPadButton(engine::PadButton::B, down); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        world().platform = way.platform;
        Click("DeleteButton");
        ASSERT_TRUE(world().Find("DialogNoButton"));
        // The dialog has to close in the frame of the press itself. The 20 frames that follow keep
        // the key down with no dialog left to take it.
        FrameWith([&](engine::Input& in) { way.press(in, true); });
        EXPECT_FALSE(world().Find("DialogNoButton"));
        Frames(20);
        FrameWith([&](engine::Input& in) { way.press(in, false); });
        // Ten frames more than the back key needs to reach the title, so a press or release that
        // got through to the records screen would have replaced it by now.
        Frames(kBackKey + 10);
        EXPECT_TRUE(screen);
        EXPECT_EQ(FadeAlpha(), 0.0f);
        EXPECT_EQ(store->List().size(), 3u);
    }
}

TEST_F(ScreensTest, EscapeOnTheRecordsScreenGoesBackToTheTitleOnDesktopToo) {
    Enter("scene_ranking");
    // The key goes down inside the frame's own input here, while HoldBackKey sets it before its
    // first frame begins. On the desktop the records screen leaves for this press, but stays when
    // the key is held through HoldBackKey.
    FrameWith([](engine::Input& in) { in.SetKey(engine::Key::Escape, true); });
    EXPECT_EQ(1 + FramesUntilScene("scene_title"), kBackKey);
}

}  // namespace
