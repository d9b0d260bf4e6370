#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

// Renders the playing sound sources as interleaved stereo float frames: the sum of every voice at its volume,
// clamped to [−1, 1]. It keeps its own play positions, which advance with the samples it renders, and follows
// the engine's state once per frame: a new playing-through starts where the engine has it, a voice that has
// drifted too far from the engine's position is put back there, and voices the engine no longer plays end.
class Mixer {
  public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;
    // Further apart than this, the mixer's position gives way to the engine's.
    static constexpr double kMaxDrift = 0.1;

    struct Voice {
        // A new id for every Play(), so a restart is told from a continuation.
        uint64_t playId = 0;
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0;
        float volume = 1.0f;
        bool loop = false;
    };

    void Follow(const std::vector<Voice>& playing);
    // Fills `frames` stereo frames (2 × frames floats).
    void Render(float* out, int frames);
    size_t voiceCount() const { return voices_.size(); }

  private:
    struct Playing {
        Voice voice;
        // The mixer's own play position, in frames at the mixer's rate.
        int64_t cursor = 0;
    };

    static Playing Start(const Voice& voice);
    static double Drift(const Playing& playing, const Voice& wanted);

    std::vector<Playing> voices_;
};

}  // namespace engine
