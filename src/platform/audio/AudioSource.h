#pragma once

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
    bool loop = false;

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    double time() const { return position_; }

    // Moves the play position on by `seconds`; a clip that is not looping stops at its end.
    void Advance(double seconds);

    void OnCreate() override;
    void OnDestroy() override;

private:
    bool playing_ = false;
    double position_ = 0.0;
};

// Marks where the game listens from; the manager adds one when none is enabled.
class AudioListener : public Component {
    ENGINE_COMPONENT(AudioListener)
};

}  // namespace engine
