#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A sound: mono or stereo float samples at the mixer's rate. Its name is the file stem ("jump"). A clip read
// from a file is converted on the first ask for its samples, so a run without a sound card never converts it.
class AudioClip {
  public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    // Converts the file's sound on the first call: the main thread asks first, before the mixer plays it.
    const std::vector<float>& samples() const;
    double length() const { return length_; }

    // Reads assets/audio/<name>.wav; throws with the file's path when it cannot be read or converted.
    static std::shared_ptr<AudioClip> Load(const std::string& name);

  private:
    // The file as read: its sample format, channels and rate, and its bytes.
    struct Pcm {
        uint16_t format;
        int channels;
        int rate;
        std::vector<uint8_t> bytes;
        std::string path;
    };
    AudioClip(std::string name, int channels, double length, Pcm pcm);

    std::string name_;
    int sampleRate_;
    int channels_;
    double length_;
    mutable std::vector<float> samples_;
    mutable std::optional<Pcm> unconverted_;
};

}  // namespace engine
