/*
 * Loads the game's clips by name and checks that they arrive ready for the mixer: mono, at its
 * sample rate, of the expected length and with a moderate peak. A clip that does not exist must
 * throw an error naming its file.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"

using namespace engine;

TEST(AudioClip, GameClipsLoadAtTheMixerRate) {
    struct Expected {
        const char* name;
        double seconds;
    };
    for (const auto& e : {Expected{"bgm", 4.8}, Expected{"jump", 0.22}, Expected{"retry", 0.55},
                          Expected{"checkPoint", 0.8}, Expected{"return", 0.7}}) {
        auto clip = AudioClip::Load(e.name);
        EXPECT_EQ(clip->name(), e.name);
        EXPECT_EQ(clip->sampleRate(), Mixer::kSampleRate);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_NEAR(clip->length(), e.seconds, 0.01) << e.name;
        // The length is known before conversion and must agree with the converted samples to the sample.
        double before = clip->length();
        EXPECT_EQ(static_cast<double>(clip->samples().size()) / clip->channels() / clip->sampleRate(), before)
            << e.name;
        float peak = 0.0f;
        for (float v : clip->samples()) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.2f) << e.name;
        // With peaks of at most 0.5, two clips at full volume add up to no more than 1.0, the
        // level where the mixer clamps.
        EXPECT_LE(peak, 0.5f) << e.name;
    }
}

TEST(AudioClip, MissingClipNamesItsFile) {
    try {
        AudioClip::Load("nothing");
        // Reached only if Load returns; an exception of another type is not caught below and fails
        // the test too.
        FAIL() << "loaded a clip that does not exist";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("assets/audio/nothing.wav"), std::string::npos) << e.what();
    }
}
