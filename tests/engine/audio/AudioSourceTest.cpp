/*
 * Drives an AudioSource through a TestWorld with chosen frame times and silent clips, and checks
 * when it stops, loops, restarts and leaves the mixer. The play position follows the frames the
 * test runs, so each end can be worked out from the clip length and the frame time.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"

using namespace engine;

namespace {

// The content is irrelevant here, only the length counts: 0.25 s at 8000 samples a second gives
// 2000 zeros.
std::shared_ptr<AudioClip> Silence(double seconds, int rate = 8000) {
    return std::make_shared<AudioClip>("clip", rate, 1,
                                       std::vector<float>(static_cast<size_t>(rate * seconds)));
}

struct EndCase {
    double clipSeconds;
    double dt;
    int framesPlaying;  // frames after which the source still plays; it stops in the next one
};

// GoogleTest finds this through the namespace of EndCase, so the two must stay together; a failing
// case then prints as "0.5 s at dt 0.1".
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.clipSeconds << " s at dt " << c.dt; }

class SourceEnd : public ::testing::TestWithParam<EndCase> {};

}  // namespace

TEST_P(SourceEnd, StopsPlayingExactlyAtTheClipLength) {
    const EndCase& c = GetParam();
    TestWorld t;
    AudioSource* source = nullptr;
    t.Load("s", [&](World& w) { source = &w.CreateObject("Speaker").AddComponent<AudioSource>(); });
    source->clip = Silence(c.clipSeconds);
    source->Play();
    t.Frames(c.framesPlaying, c.dt);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), c.framesPlaying * c.dt, 1e-5);
    // A 0.25 s clip at 0.1 s a frame is at 0.2 s after two frames, and the third carries it past
    // the end. For 1 s at 0.02, fifty float steps add up to slightly less than 1, yet the source
    // must stop there and not one frame later.
    t.Frames(1, c.dt);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0);
}

// Frame times are floats: 0.02 is a little under, 1/60 and 0.1 a little over their decimal values.
INSTANTIATE_TEST_SUITE_P(AudioSource, SourceEnd,
                         ::testing::Values(EndCase{1.0, 0.02, 49}, EndCase{1.0, 1.0 / 60.0, 59},
                                           EndCase{0.5, 0.1, 4}, EndCase{0.25, 0.1, 2}));

TEST(AudioSource, LoopingSourceStartsOverAtItsEnd) {
    TestWorld t;
    AudioSource* source = nullptr;
    t.Load("s", [&](World& w) { source = &w.CreateObject("Speaker").AddComponent<AudioSource>(); });
    source->clip = Silence(0.5);
    source->loop = true;
    source->Play();
    t.Frames(5, 0.1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.0, 1e-6);
    // Twelve frames make 1.2 s in all: two full rounds of 0.5 s and 0.2 s into the third.
    t.Frames(7, 0.1);
    EXPECT_NEAR(source->time(), 0.2, 1e-6);
}

TEST(AudioSource, PlayRestartsAndNeedsAClipAndAnActiveObject) {
    TestWorld t;
    AudioSource* source = nullptr;
    t.Load("s", [&](World& w) { source = &w.CreateObject("Speaker").AddComponent<AudioSource>(); });
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->clip = Silence(1.0);
    source->Play();
    uint64_t first = source->playId();
    t.Frames(3, 0.1);
    source->Play();
    EXPECT_NEAR(source->time(), 0.0, 1e-9);
    // The clip and source are the same as before, so the new id is what tells a restart from
    // playing on.
    EXPECT_NE(source->playId(), first);
    source->gameObject().setActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(t.log->Contains("AudioSource on Speaker: cannot play while inactive"));
}

TEST(AudioSource, DestroyedSourceLeavesTheMixer) {
    TestWorld t;
    AudioSource* source = nullptr;
    t.Load("s", [&](World& w) { source = &w.CreateObject("Speaker").AddComponent<AudioSource>(); });
    source->clip = Silence(1.0);
    source->Play();
    t.Frames(1);
    EXPECT_EQ(t.world.Service<Audio>().mixer().voiceCount(), 1u);
    t.world.Destroy(source->gameObject());
    t.Frames(2);
    EXPECT_EQ(t.world.Service<Audio>().mixer().voiceCount(), 0u);
}
