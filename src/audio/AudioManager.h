#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/SingletonBehaviour.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

// Plays the game's music and sound effects by clip name. The first manager to be created stays for the whole
// run; managers that later scenes bring along remove themselves.
class AudioManager : public SingletonBehaviour<AudioManager> {
    ENGINE_COMPONENT(AudioManager)
  public:
    // The music fades out also under a paused course that is being left.
    AudioManager() { runsWhenClockStopped = true; }

    std::vector<std::shared_ptr<engine::AudioClip>> BGMList;
    std::vector<std::shared_ptr<engine::AudioClip>> SEList;
    // The effect pool never grows beyond this many sources.
    int32_t MaxSE = 10;
    // Given to the music source whenever a new piece starts.
    float bgmVolume = 1.0f;
    bool isLoop = true;

    void OnCreate() override;

    // Plays an effect once on a free pool source; throws ArgumentError for an unknown name.
    void PlaySE(const std::string& seName);
    void StopSE();
    // Starts a piece, unless it is already the one set; throws ArgumentError for an unknown name.
    void PlayBGM(const std::string& bgmName, bool loop);
    void PlayBGM(const std::string& bgmName);
    void VolumeBGM(float volume);
    // Fades the music out in steps of 0.2 s, then stops it and clears its clip.
    void StopBGM(float duration);

    // What the snapshot shows of the music and the effect pool.
    nlohmann::json Describe() const;

  private:
    engine::Ref<engine::AudioSource> bgmSource;
    std::vector<engine::Ref<engine::AudioSource>> seSources;
    std::unordered_map<std::string, std::shared_ptr<engine::AudioClip>> bgmDict;
    std::unordered_map<std::string, std::shared_ptr<engine::AudioClip>> seDict;

    engine::Routine FadeOut(float duration);
};
