/*
 * Reads WAV files and turns their sound into float samples at the mixer's rate. Load keeps the
 * bytes as read and works out the length from the format and byte count, so a clip can be timed
 * unconverted. The first samples() call converts, stores the result and drops the bytes; it
 * changes mutable members without a lock, so it must be over before another thread asks. Clips
 * built from ready samples skip the conversion.
 */
#include "platform/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>
#include <stdexcept>

#include "platform/audio/Mixer.h"
#include "platform/core/AssetDir.h"

namespace engine {
namespace {

std::string ClipPath(const std::string& name) { return AssetPath("audio/" + name + ".wav").string(); }

SDL_AudioCVT Converter(SDL_AudioFormat format, int fromChannels, int rate, int channels,
                       const std::string& path) {
    SDL_AudioCVT cvt;
    // SDL answers 0 when no conversion is needed and 1 when one is; only a negative result is an
    // error.
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(fromChannels), rate, AUDIO_F32SYS,
                          static_cast<Uint8>(channels), Mixer::kSampleRate) < 0)
        throw std::runtime_error("cannot convert audio clip " + path + ": " + SDL_GetError());
    return cvt;
}

}  // namespace

// The size counts single floats, so 88200 stereo floats at 44100 Hz last 1.0 second. It is read
// before the samples are moved away because length_ is declared before samples_.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      length_(static_cast<double>(samples.size()) / channels / sampleRate),
      samples_(std::move(samples)) {}

AudioClip::AudioClip(std::string name, int channels, double length, Pcm pcm)
    : name_(std::move(name)),
      sampleRate_(Mixer::kSampleRate),
      channels_(channels),
      length_(length),
      unconverted_(std::move(pcm)) {}

const std::vector<float>& AudioClip::samples() const {
    if (!unconverted_) return samples_;
    const Pcm& pcm = *unconverted_;
    SDL_AudioCVT cvt = Converter(pcm.format, pcm.channels, pcm.rate, channels_, pcm.path);
    auto length = static_cast<Uint32>(pcm.bytes.size());
    // SDL converts in place, so the buffer needs room for the largest stage on the way, len_mult
    // times the input.
    std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), pcm.bytes.data(), length);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0)
        throw std::runtime_error("cannot convert audio clip " + pcm.path + ": " + SDL_GetError());
    // len_cvt is only set by a conversion; without one the bytes are already floats at the right
    // rate.
    int bytes = cvt.needed ? cvt.len_cvt : cvt.len;
    samples_.resize(static_cast<size_t>(bytes) / sizeof(float));
    std::memcpy(samples_.data(), buffer.data(), samples_.size() * sizeof(float));
    // Comes last, since it destroys what pcm refers to; if the conversion throws, the bytes are
    // still there for another try.
    unconverted_.reset();
    return samples_;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& name) {
    std::string path = ClipPath(name);
    SDL_AudioSpec format;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &format, &data, &length))
        throw std::runtime_error("cannot read audio clip " + path + ": " + SDL_GetError());
    Pcm pcm{format.format, format.channels, format.freq, std::vector<uint8_t>(data, data + length), path};
    SDL_FreeWAV(data);
    int channels = format.channels == 1 ? 1 : 2;
    // A format the mixer cannot take fails here, at load, as it always has.
    Converter(pcm.format, pcm.channels, pcm.rate, channels, path);
    // A 16-bit stereo frame is 16 / 8 * 2 = 4 bytes, so 10 bytes count as 2 frames.
    size_t frameBytes = static_cast<size_t>(SDL_AUDIO_BITSIZE(format.format) / 8) * format.channels;
    // Whole frames only: a torn last frame is not played.
    size_t frames = length / frameBytes;
    double seconds = static_cast<double>(frames) / format.freq;
    return std::shared_ptr<AudioClip>(new AudioClip(name, channels, seconds, std::move(pcm)));
}

}  // namespace engine
