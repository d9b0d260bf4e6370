#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Decoded sound: mono or stereo float samples at the mixer's rate. Its name is the file stem ("jump").
class AudioClip {
  public:
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    const std::vector<float>& samples() const { return samples_; }
    double length() const;

    // Loads assets/audio/<name>.wav; throws with the file's path when it cannot be read.
    static std::shared_ptr<AudioClip> Load(const std::string& name);

  private:
    std::string name_;
    int sampleRate_;
    int channels_;
    std::vector<float> samples_;
};

}  // namespace engine
