#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace engine {

// A sound source: the engine owns its state (clip, volume, loop, playing, position), advanced by the frame
// time, so headless and windowed runs agree on what is playing. The audio device only renders that state.
class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)
  public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    // Mixed at the player's music volume rather than the effects volume.
    bool music = false;
    bool loop = false;

    // Plays the clip from its beginning; without a clip, or while inactive, nothing plays.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    double time() const { return position_; }
    // Names this playing-through: every Play() gives a new one.
    uint64_t playId() const { return playId_; }

    // Moves the play position on by `seconds`; a clip that is not looping stops at its end, and a looping one
    // starts over.
    void Advance(double seconds);

    void OnCreate() override;
    // A source whose object goes inactive falls silent.
    void OnDisable() override { Stop(); }
    void OnDestroy() override;

  private:
    bool playing_ = false;
    double position_ = 0.0;
    uint64_t playId_ = 0;
};

// Marks where the game listens from; the manager adds one when none is enabled.
class AudioListener : public Component {
    ENGINE_COMPONENT(AudioListener)
};

}  // namespace engine
