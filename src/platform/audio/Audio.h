#pragma once

#include <memory>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/core/ServiceOrder.h"
#include "platform/core/Subsystem.h"

namespace engine {

class AudioDevice;
class AudioSource;
class World;

// Keeps every sound source's play position moving with the frame time and hands the playing ones to the
// mixer. No sound card is touched until the app asks for one with OpenDevice (the windowed game does;
// headless runs and tests stay silent and read the mixer directly).
class Audio : public Subsystem {
  public:
    static constexpr int kOrder = kOrderAudio;
    explicit Audio(World& world);
    ~Audio() override;

    // The player's volumes, applied when mixing: the sources' own volumes stay as the game sets them.
    float musicVolume = 1.0f;
    float effectsVolume = 1.0f;

    void Add(AudioSource& source);
    void Remove(AudioSource& source);

    // Opens the sound card, or SDL's dummy driver when none opens (said once in the log).
    void OpenDevice();
    bool deviceOpen() const { return device_ != nullptr; }
    // The mixer as fed after the last frame; while a device is open, only its audio thread may render it.
    Mixer& mixer() { return mixer_; }

    void LateFrame(float deltaTime) override;

  private:
    std::vector<AudioSource*> sources_;
    Mixer mixer_;
    std::unique_ptr<AudioDevice> device_;
};

}  // namespace engine
