/*
 * Checks the game's AudioManager on silent clips: the pool of effect sources, the single music
 * source, the stepwise fade, the listener it adds when needed and its survival across scene loads.
 * A test builds a scene with a manager, plays by name, runs frames and looks at the sound sources
 * on the manager's object. The first of these is the music and the rest are effects, so Bgm and
 * Pool rely on that order. Clips are compared by pointer, which tells two clips of the same name
 * apart.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "audio/ArgumentError.h"
#include "audio/AudioManager.h"
#include "audio/AudioStartScript.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

using namespace engine;

namespace {

// Silence lasting `seconds` at 8 kHz, named like its asset.
std::shared_ptr<AudioClip> Clip(const std::string& name, double seconds = 1.0) {
    // One channel, so the sample count is the rate times the length: 0.5 s is 4000 samples.
    return std::make_shared<AudioClip>(name, 8000, 1,
                                       std::vector<float>(static_cast<size_t>(8000 * seconds)));
}

// The two long pieces outlast every test, so they stop just when told to; the short one and the
// one-second effects are there to play out.
struct Clips {
    std::shared_ptr<AudioClip> bgm = Clip("bgm", 30.0);
    std::shared_ptr<AudioClip> title = Clip("title", 30.0);
    std::shared_ptr<AudioClip> shortPiece = Clip("short", 0.5);
    std::shared_ptr<AudioClip> jump = Clip("jump");
    std::shared_ptr<AudioClip> checkPoint = Clip("checkPoint");
};

AudioManager& MakeManager(World& w, const Clips& clips, const std::string& name = "AudioManager") {
    auto& m = w.CreateObject(name).AddComponent<AudioManager>();
    m.BGMList = {clips.bgm, clips.title, clips.shortPiece};
    m.SEList = {clips.jump, clips.checkPoint};
    return m;
}

class AudioManagerTest : public ::testing::Test {
  protected:
    // A scene with nothing but the manager.
    void Build() {
        t.Load("scene_title", [this](World& w) { MakeManager(w, clips); });
        // The pointer is taken after the load, once the scene's manager has become the instance.
        // Tests that load their own scene set it themselves where they need Bgm or Pool.
        manager = &AudioManager::Instance();
    }
    AudioManager& AddManager(World& w, const std::string& name = "AudioManager") {
        return MakeManager(w, clips, name);
    }

    // The music source is the manager's first sound source; the effect pool follows in creation order.
    AudioSource& Bgm() { return *manager->gameObject().GetComponents<AudioSource>().front(); }
    std::vector<AudioSource*> Pool() {
        auto sources = manager->gameObject().GetComponents<AudioSource>();
        // Skipping the first source needs at least one to exist, so this may be called only once
        // the manager has its music source.
        return {sources.begin() + 1, sources.end()};
    }
    int PlayingEffects() {
        int playing = 0;
        for (auto* s : Pool()) playing += s->isPlaying();
        return playing;
    }
    // Runs frames of 0.1 s up to and including the one that starts `seconds` after `start`.
    void RunTo(double start, double seconds) {
        while (t.world.time() <= start + seconds + 1e-9) t.Frames(1, 0.1);
    }

    Clips clips;
    TestWorld t;
    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, EffectPoolGrowsOnDemandUpToMaxSE) {
    Build();
    EXPECT_TRUE(Pool().empty());
    for (int i = 0; i < 10; ++i) manager->PlaySE("jump");
    EXPECT_EQ(Pool().size(), 10u);
    EXPECT_EQ(PlayingEffects(), 10);
    EXPECT_FALSE(t.log->Contains("SE AudioSource is full"));

    // Ten one-second effects are still playing, as no frame has run. The eleventh finds no free
    // source and the pool is at its limit, so it is dropped with a log line and cuts off none of
    // the others.
    manager->PlaySE("jump");
    EXPECT_TRUE(t.log->Contains("SE AudioSource is full"));
    EXPECT_EQ(Pool().size(), 10u);
    EXPECT_EQ(PlayingEffects(), 10);
}

TEST_F(AudioManagerTest, EndedEffectFreesItsSourceForTheNext) {
    Build();
    manager->MaxSE = 2;
    manager->PlaySE("jump");
    t.Frames(1, 0.5);
    manager->PlaySE("checkPoint");
    t.Frames(1, 0.6);  // the jump has played out, the checkpoint sound has not
    // The jump is 1.1 s old and over, the checkpoint sound 0.6 s old. The new jump therefore takes
    // the first source again, and the limit of two is not exceeded.
    manager->PlaySE("jump");
    ASSERT_EQ(Pool().size(), 2u);
    EXPECT_EQ(PlayingEffects(), 2);
    EXPECT_EQ(Pool()[0]->clip, clips.jump);
    EXPECT_EQ(Pool()[1]->clip, clips.checkPoint);
    EXPECT_FALSE(t.log->Contains("SE AudioSource is full"));

    manager->StopSE();
    EXPECT_EQ(PlayingEffects(), 0);
    // Stopping silences the sources but keeps them for later effects.
    EXPECT_EQ(Pool().size(), 2u);
}

TEST_F(AudioManagerTest, UnknownNamesRaiseAnArgumentErrorAndTouchNothing) {
    Build();
    manager->PlayBGM("bgm");
    try {
        manager->PlaySE("jmp");
        ADD_FAILURE() << "no error";
    } catch (const ArgumentError& e) {
        EXPECT_STREQ(e.what(), "jmp not found");
        EXPECT_EQ(e.paramName(), "seName");
    }
    try {
        // Names are matched with regard to case, so "Bgm" does not find "bgm".
        manager->PlayBGM("Bgm");
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Bgm not found");
        // The cast to a reference throws if the error is not an ArgumentError, which would fail
        // the test as well.
        EXPECT_EQ(dynamic_cast<const ArgumentError&>(e).paramName(), "bgmName");
    }
    // The failed PlaySE has added no source, and the failed PlayBGM has left the running music
    // alone.
    EXPECT_TRUE(Pool().empty());
    EXPECT_EQ(Bgm().clip, clips.bgm);
    EXPECT_TRUE(Bgm().isPlaying());

    manager->PlaySE("jump");
    EXPECT_EQ(PlayingEffects(), 1);
}

TEST_F(AudioManagerTest, FirstClipOfANameWins) {
    auto otherJump = Clip("jump");
    // The second clip named jump is appended, so it stands behind the original in the list.
    t.Load("scene_title", [&](World& w) { AddManager(w).SEList.push_back(otherJump); });
    manager = &AudioManager::Instance();
    manager->PlaySE("jump");
    EXPECT_EQ(Pool()[0]->clip, clips.jump);
}

TEST_F(AudioManagerTest, PlayBGMOfThePieceAlreadySetChangesNothing) {
    Build();
    manager->PlayBGM("bgm");
    EXPECT_EQ(Bgm().clip, clips.bgm);
    EXPECT_TRUE(Bgm().loop);
    EXPECT_FLOAT_EQ(Bgm().volume, 1.0f);
    t.Frames(3, 0.1);
    manager->VolumeBGM(0.3f);
    double position = Bgm().time();
    ASSERT_GT(position, 0.0);
    // Loop is given as false here and still stays true: for the piece already set, even the
    // arguments of the call are ignored.
    manager->PlayBGM("bgm", false);
    EXPECT_EQ(Bgm().time(), position);
    EXPECT_FLOAT_EQ(Bgm().volume, 0.3f);
    EXPECT_TRUE(Bgm().loop);

    // Nor when it has played out.
    manager->PlayBGM("short", false);
    // Six frames make 0.6 s, past the end of the 0.5 s piece. Its clip stays set, and that alone
    // makes the next PlayBGM of the same name do nothing.
    t.Frames(6, 0.1);
    ASSERT_FALSE(Bgm().isPlaying());
    manager->PlayBGM("short");
    EXPECT_FALSE(Bgm().isPlaying());
}

TEST_F(AudioManagerTest, AnotherPieceStartsFromTheTopAtBgmVolume) {
    Build();
    manager->bgmVolume = 0.8f;
    manager->PlayBGM("bgm");
    t.Frames(3, 0.1);
    manager->VolumeBGM(0.3f);
    manager->PlayBGM("title", false);
    EXPECT_EQ(Bgm().clip, clips.title);
    EXPECT_TRUE(Bgm().isPlaying());
    EXPECT_EQ(Bgm().time(), 0.0);
    // A new piece takes its volume from bgmVolume, not from the 0.3 that VolumeBGM had set for the
    // one before.
    EXPECT_FLOAT_EQ(Bgm().volume, 0.8f);
    EXPECT_FALSE(Bgm().loop);
}

struct FadeCase {
    float duration;
    std::vector<float> levels;  // fractions of the volume at the call, one per 0.2 s step
};

void PrintTo(const FadeCase& c, std::ostream* os) { *os << "StopBGM(" << c.duration << ")"; }

class AudioManagerFade : public AudioManagerTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(AudioManagerFade, StepsDownEveryFifthOfASecondThenStopsAndClearsTheClip) {
    const FadeCase& c = GetParam();
    Build();
    manager->PlayBGM("bgm");
    manager->VolumeBGM(0.5f);
    double start = t.world.time();
    manager->StopBGM(c.duration);
    for (size_t step = 0; step < c.levels.size(); ++step) {
        // The first level is checked right after the call, with no frame run: StopBGM sets it at
        // once. The later ones are checked after the frame that starts 0.2, 0.4 and so on seconds
        // after the call.
        if (step > 0) RunTo(start, 0.2 * static_cast<double>(step));
        SCOPED_TRACE(step);
        // A level is 1 − elapsed / duration. For 0.5 s the steps at 0, 0.2 and 0.4 s give 1, 0.6
        // and 0.2, so from volume 0.5 the music goes to 0.3 and then 0.1.
        EXPECT_NEAR(Bgm().volume, 0.5f * c.levels[step], 1e-5);
        EXPECT_TRUE(Bgm().isPlaying());
        EXPECT_EQ(Bgm().clip, clips.bgm);
    }
    RunTo(start, 0.2 * static_cast<double>(c.levels.size()));
    EXPECT_FALSE(Bgm().isPlaying());
    EXPECT_EQ(Bgm().clip, nullptr);
    // The source keeps the volume of the last step when it stops; it is neither set to 0 nor put
    // back.
    EXPECT_NEAR(Bgm().volume, 0.5f * c.levels.back(), 1e-5);
}

INSTANTIATE_TEST_SUITE_P(AudioManager, AudioManagerFade,
                         ::testing::Values(FadeCase{0.5f, {1.0f, 0.6f, 0.2f}},
                                           // Five float steps of 0.2 reach 1.0 exactly: no sixth step.
                                           FadeCase{1.0f, {1.0f, 0.8f, 0.6f, 0.4f, 0.2f}}));

TEST_F(AudioManagerTest, StopBGMOfZeroStopsWithinTheCall) {
    Build();
    manager->PlayBGM("bgm");
    manager->StopBGM(0.0f);
    EXPECT_FALSE(Bgm().isPlaying());
    EXPECT_EQ(Bgm().clip, nullptr);
    // No step is taken, so the volume stays as it was.
    EXPECT_FLOAT_EQ(Bgm().volume, 1.0f);
}

TEST_F(AudioManagerTest, FadeRunsOnOverAPieceStartedDuringIt) {
    Build();
    manager->PlayBGM("bgm");
    double start = t.world.time();
    manager->StopBGM(0.5f);
    RunTo(start, 0.2);
    // The piece already set is not restarted, not even at a new volume, while it fades.
    manager->PlayBGM("bgm");
    EXPECT_NEAR(Bgm().volume, 0.6f, 1e-5);

    manager->PlayBGM("title");
    EXPECT_FLOAT_EQ(Bgm().volume, 1.0f);
    RunTo(start, 0.4);
    // The fade sets its next level, 1 − 0.4 / 0.5 = 0.2, on the source whatever piece it now
    // plays. At 0.6 s it stops the new piece too and clears its clip.
    EXPECT_NEAR(Bgm().volume, 0.2f, 1e-5);
    EXPECT_EQ(Bgm().clip, clips.title);
    RunTo(start, 0.6);
    EXPECT_FALSE(Bgm().isPlaying());
    EXPECT_EQ(Bgm().clip, nullptr);
}

TEST(AudioManagerListener, AddsAListenerOnlyWhenNoneIsEnabled) {
    struct Case {
        const char* what;
        std::function<void(World&)> scene;
        size_t listenersOnManager;
    };
    const std::vector<Case> cases = {
        {"none", [](World&) {}, 1},
        {"a disabled one",
         [](World& w) { w.CreateObject("Camera").AddComponent<AudioListener>().setEnabled(false); }, 1},
        {"an enabled one", [](World& w) { w.CreateObject("Camera").AddComponent<AudioListener>(); }, 0},
    };
    Clips clips;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestWorld t;
        t.Load("scene_title", [&](World& w) {
            // The case's camera must be there before the manager, which looks for an enabled
            // listener when it is created.
            c.scene(w);
            MakeManager(w, clips);
        });
        EXPECT_EQ(AudioManager::Instance().gameObject().GetComponents<AudioListener>().size(),
                  c.listenersOnManager);
    }
}

TEST_F(AudioManagerTest, SecondManagerInTheSameSceneRemovesItsOwnComponent) {
    t.Load("scene_title", [this](World& w) {
        AddManager(w, "First");
        AddManager(w, "Second");
    });
    t.Frames(1);
    EXPECT_EQ(AudioManager::Instance().gameObject().name(), "First");
    // The object stays; just the second manager's component goes, and it leaves no sound source
    // behind.
    ASSERT_NE(t.world.Find("Second"), nullptr);
    EXPECT_EQ(t.world.Find("Second")->GetComponent<AudioManager>(), nullptr);
    EXPECT_TRUE(t.world.Find("Second")->GetComponents<AudioSource>().empty());
}

TEST_F(AudioManagerTest, SurvivesASceneLoadThatBringsADuplicate) {
    auto title = [this](World& w) {
        AddManager(w);
        w.CreateObject("AudioStart").AddComponent<AudioStartScript>();
    };
    t.Load("scene_title", title);
    t.Frames(1);
    // A Ref turns false when its component is destroyed, so the checks below can tell a surviving
    // manager from a new one.
    Ref<AudioManager> first = RefTo(&AudioManager::Instance());
    manager = first.get();
    manager->PlaySE("jump");
    EXPECT_EQ(Bgm().clip, clips.bgm);
    t.Frames(3, 0.1);

    t.world.scenes().Register("scene_select", [](World& w) { w.CreateObject("GameSystem"); });
    t.world.LoadScene("scene_select");
    t.Frames(1, 0.1);
    ASSERT_TRUE(first);
    EXPECT_TRUE(Bgm().isPlaying());

    t.world.LoadScene("scene_title");
    t.Frames(2, 0.1);
    ASSERT_TRUE(first);
    EXPECT_EQ(&AudioManager::Instance(), first.get());
    EXPECT_EQ(t.world.FindObjectsOfType<AudioManager>().size(), 1u);
    // The music went on through both loads, without a restart.
    EXPECT_TRUE(Bgm().isPlaying());
    // The six frames of 0.1 s since the effect add 0.6 s to the position. A restart at either load
    // would leave at most 0.3 s.
    EXPECT_GT(Bgm().time(), 0.5);
    EXPECT_EQ(Pool().size(), 1u);
}

TEST_F(AudioManagerTest, AudioStartScriptStartsTheScenesPiece) {
    t.Load("scene_select", [this](World& w) {
        AddManager(w, "AudioManager");
        // The piece is named after AddComponent has returned, so the script must read the field
        // later, at the latest in the first frame.
        w.CreateObject("AudioStart").AddComponent<AudioStartScript>().bgm = "title";
    });
    t.Frames(1);
    manager = &AudioManager::Instance();
    EXPECT_EQ(Bgm().clip, clips.title);
    EXPECT_TRUE(Bgm().isPlaying());
    EXPECT_TRUE(Bgm().loop);
}

TEST_F(AudioManagerTest, WithoutAManagerInstanceLogsIsNothing) {
    t.Load("scene_title", [](World& w) { w.CreateObject("AudioStart").AddComponent<AudioStartScript>(); });
    EXPECT_THROW(AudioManager::Instance(), std::logic_error);
    EXPECT_TRUE(t.log->Contains("AudioManageris nothing"));
    // A scene that relies on a manager fails in its own handler, not in the engine.
    t.Frames(1);
    EXPECT_EQ(t.log->entries.back().level, LogLevel::Error);
}

}  // namespace
