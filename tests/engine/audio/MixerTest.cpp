#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"

using namespace engine;

namespace {

// A clip holding one value, at the mixer's rate.
std::shared_ptr<AudioClip> Level(float value, double seconds = 1.0, int channels = 1) {
    auto count = static_cast<size_t>(Mixer::kSampleRate * seconds) * static_cast<size_t>(channels);
    return std::make_shared<AudioClip>("level", Mixer::kSampleRate, channels,
                                       std::vector<float>(count, value));
}

std::vector<float> Render(Mixer& mixer, int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * Mixer::kChannels);
    mixer.Render(out.data(), frames);
    return out;
}

}  // namespace

TEST(Mixer, SumsThePlayingSourcesAtTheirVolumes) {
    TestWorld t;
    AudioSource* a = nullptr;
    AudioSource* b = nullptr;
    t.Load("s", [&](World& w) {
        a = &w.CreateObject("A").AddComponent<AudioSource>();
        b = &w.CreateObject("B").AddComponent<AudioSource>();
    });
    a->clip = Level(0.4f);
    b->clip = Level(0.3f);
    b->volume = 0.5f;
    a->Play();
    b->Play();
    t.Frames(1);
    auto out = Render(t.world.Service<Audio>().mixer(), 64);
    for (float v : out) ASSERT_FLOAT_EQ(v, 0.4f + 0.15f);
}

TEST(Mixer, ClampsTheSumAndPlaysMonoOnBothChannels) {
    Mixer mixer;
    mixer.Follow({{1, Level(0.8f), 0.0, 1.0f, false}, {2, Level(0.7f), 0.0, 1.0f, false}});
    for (float v : Render(mixer, 8)) EXPECT_EQ(v, 1.0f);
    mixer.Follow({{3, Level(-0.9f), 0.0, 0.75f, false}, {4, Level(-0.9f), 0.0, 0.75f, false}});
    for (float v : Render(mixer, 8)) EXPECT_EQ(v, -1.0f);
}

TEST(Mixer, StereoClipsKeepTheirChannels) {
    std::vector<float> samples;
    for (int i = 0; i < 100; ++i) samples.insert(samples.end(), {0.25f, -0.5f});
    Mixer mixer;
    mixer.Follow(
        {{1, std::make_shared<AudioClip>("stereo", Mixer::kSampleRate, 2, samples), 0.0, 1.0f, false}});
    auto out = Render(mixer, 4);
    EXPECT_EQ(out, (std::vector<float>{0.25f, -0.5f, 0.25f, -0.5f, 0.25f, -0.5f, 0.25f, -0.5f}));
}

TEST(Mixer, VoiceEndsAtItsClipEndUnlessItLoops) {
    Mixer mixer;
    auto clip = std::make_shared<AudioClip>("short", Mixer::kSampleRate, 1, std::vector<float>(10, 0.5f));
    mixer.Follow({{1, clip, 0.0, 1.0f, false}, {2, clip, 0.0, 0.5f, true}});
    auto out = Render(mixer, 25);
    EXPECT_EQ(out[2 * 9], 0.75f);
    EXPECT_EQ(out[2 * 10], 0.25f);
    EXPECT_EQ(out[2 * 24], 0.25f);
    // The engine, a frame behind, still plays the ended voice: it stays silent rather than start again.
    mixer.Follow({{1, clip, 8.0 / Mixer::kSampleRate, 1.0f, false}});
    EXPECT_EQ(Render(mixer, 4), std::vector<float>(8, 0.0f));
}

TEST(Mixer, FollowsTheEngineOnRestartsDriftAndStops) {
    // A ramp makes the play position audible: sample i holds i / 10000.
    std::vector<float> ramp(Mixer::kSampleRate / 4);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 10000.0f;
    auto clip = std::make_shared<AudioClip>("ramp", Mixer::kSampleRate, 1, ramp);
    Mixer mixer;
    mixer.Follow({{1, clip, 0.0, 1.0f, false}});
    Render(mixer, 100);
    // Close enough to the engine's position: the mixer keeps its own, so nothing jumps.
    mixer.Follow({{1, clip, 0.05, 1.0f, false}});
    EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.01f);
    // Too far apart: back to the engine's position (sample 8820).
    mixer.Follow({{1, clip, 0.2, 1.0f, false}});
    EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.882f);
    // A new Play() starts where the engine has it.
    mixer.Follow({{2, clip, 0.0, 1.0f, false}});
    EXPECT_EQ(Render(mixer, 1)[0], 0.0f);
    mixer.Follow({});
    EXPECT_EQ(mixer.voiceCount(), 0u);
}
