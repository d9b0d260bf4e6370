#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>
#include <stdexcept>

#include "platform/audio/Mixer.h"
#include "platform/core/AssetDir.h"

namespace engine {
namespace {

std::string ClipPath(const std::string& name) { return AssetPath("audio/" + name + ".wav").string(); }

// Converts a decoded file to float samples at the mixer's rate, keeping mono as mono.
std::vector<float> ToMixerFormat(const SDL_AudioSpec& format, const Uint8* data, Uint32 length, int channels,
                                 const std::string& path) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_F32SYS,
                          static_cast<Uint8>(channels), Mixer::kSampleRate) < 0)
        throw std::runtime_error("cannot convert audio clip " + path + ": " + SDL_GetError());
    std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), data, length);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0)
        throw std::runtime_error("cannot convert audio clip " + path + ": " + SDL_GetError());
    int bytes = cvt.needed ? cvt.len_cvt : cvt.len;
    std::vector<float> samples(static_cast<size_t>(bytes) / sizeof(float));
    std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(float));
    return samples;
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels), samples_(std::move(samples)) {}

double AudioClip::length() const { return static_cast<double>(samples_.size()) / channels_ / sampleRate_; }

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& name) {
    std::string path = ClipPath(name);
    SDL_AudioSpec format;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &format, &data, &length))
        throw std::runtime_error("cannot read audio clip " + path + ": " + SDL_GetError());
    int channels = format.channels == 1 ? 1 : 2;
    try {
        auto samples = ToMixerFormat(format, data, length, channels, path);
        SDL_FreeWAV(data);
        return std::make_shared<AudioClip>(name, Mixer::kSampleRate, channels, std::move(samples));
    } catch (...) {
        SDL_FreeWAV(data);
        throw;
    }
}

}  // namespace engine
