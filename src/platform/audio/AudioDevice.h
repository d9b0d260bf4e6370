#pragma once

#include <SDL.h>

#include <functional>

namespace engine {

class Mixer;

// The sound card through SDL2 audio: SDL's audio thread pulls stereo float frames from the mixer. When no
// sound card opens, SDL's dummy driver takes its place and the log says so once; throws if even that fails.
class AudioDevice {
  public:
    explicit AudioDevice(Mixer& mixer);
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

    // Runs `change` while the audio thread is kept out of the mixer.
    void Locked(const std::function<void()>& change);

  private:
    static void Pull(void* mixer, Uint8* stream, int bytes);
    bool Open();

    Mixer& mixer_;
    SDL_AudioDeviceID id_ = 0;
};

}  // namespace engine
