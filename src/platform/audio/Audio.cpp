/*
 * Moves every registered source on by the frame time, gathers those still playing into a list of
 * voices and has the mixer follow it. Sources are held as bare pointers between Add and Remove, so
 * each must be removed before it dies.
 */
#include "platform/audio/Audio.h"

#include <algorithm>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/World.h"

namespace engine {

Audio::Audio(World&) {}

// The device is declared after the mixer and so closes first, before the mixer its audio thread
// renders from is gone.
Audio::~Audio() = default;

void Audio::Add(AudioSource& source) { sources_.push_back(&source); }

void Audio::Remove(AudioSource& source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), &source), sources_.end());
}

void Audio::OpenDevice() {
    if (device_) return;
    try {
        device_ = std::make_unique<AudioDevice>(mixer_);
    } catch (const std::exception& e) {
        Log::Error(std::string("audio: ") + e.what() + "; the game goes on without sound");
    }
}

void Audio::LateFrame(float deltaTime) {
    std::vector<Mixer::Voice> playing;
    for (AudioSource* source : sources_) {
        // Advanced before the check, so a clip that ends within this frame is already left out.
        source->Advance(deltaTime);
        if (source->isPlaying())
            playing.push_back(Mixer::Voice{source->playId(), source->clip, source->time(),
                                           source->volume * (source->music ? musicVolume : effectsVolume),
                                           source->loop});
    }
    if (device_) {
        // Converted here, not on the audio thread, which only ever sees converted clips.
        for (const Mixer::Voice& voice : playing) voice.clip->samples();
        device_->Locked([&] { mixer_.Follow(playing); });
    } else {
        // Without a device there is no audio thread to keep out, hence no lock.
        mixer_.Follow(playing);
    }
}

}  // namespace engine
