/*
 * Opens an SDL audio output whose callback has the mixer fill each block of sound. The constructor
 * tries the usual driver, then forces the dummy one, and throws only when both fail. From then on
 * the callback runs on SDL's own thread, so changes to the mixer go through Locked.
 */
#include "platform/audio/AudioDevice.h"

#include <iostream>
#include <stdexcept>
#include <string>

#include "platform/audio/Mixer.h"
#include "platform/audio/QuietStderr.h"
#include "platform/core/Log.h"

namespace engine {

AudioDevice::AudioDevice(Mixer& mixer) : mixer_(mixer) {
    bool opened = false;
    {
        // Muted for the first try only: the scope ends before the message to stderr below.
        QuietStderr quiet;
        opened = Open();
    }
    if (opened) return;
    // Kept now, because the second try may overwrite SDL's last error.
    std::string reason = SDL_GetError();
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!Open())
        throw std::runtime_error(std::string("cannot open even SDL's dummy audio driver: ") + SDL_GetError());
    Log::Warning("audio: no sound card opened (" + reason + "); playing silently on SDL's dummy driver");
    std::cerr << "flickball: no sound card found; the game runs silent" << std::endl;
}

AudioDevice::~AudioDevice() {
    SDL_CloseAudioDevice(id_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = Mixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kChannels;
    want.samples = 1024;
    want.callback = &AudioDevice::Pull;
    want.userdata = &mixer_;
    // SDL converts to whatever the card wants.
    id_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (id_ == 0) {
        // Undoes the init above, so the next Open starts the subsystem afresh and heeds the driver
        // hint.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens devices paused; the callback starts with this.
    SDL_PauseAudioDevice(id_, 0);
    return true;
}

void AudioDevice::Locked(const std::function<void()>& change) {
    SDL_LockAudioDevice(id_);
    change();
    SDL_UnlockAudioDevice(id_);
}

void AudioDevice::Pull(void* mixer, Uint8* stream, int bytes) {
    // A stereo float frame is 8 bytes, so 8192 bytes ask for 1024 frames.
    static_cast<Mixer*>(mixer)->Render(reinterpret_cast<float*>(stream),
                                       bytes / static_cast<int>(sizeof(float) * Mixer::kChannels));
}

}  // namespace engine
