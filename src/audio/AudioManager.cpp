/*
 * Plays music on one source and effects on a pool of sources, picking clips by name from
 * dictionaries that OnCreate builds once from the two public lists. OnCreate must have run before
 * anything plays, and clips added to the lists later are not found. The music source's clip also
 * records which piece is set: PlayBGM compares with it and FadeOut clears it.
 */
#include "audio/AudioManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "audio/ArgumentError.h"

using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;

namespace {

using ClipDict = std::unordered_map<std::string, std::shared_ptr<AudioClip>>;

// The first clip of a name wins; later ones of the same name are ignored.
ClipDict ByName(const std::vector<std::shared_ptr<AudioClip>>& clips, const char* listName) {
    ClipDict dict;
    for (const auto& clip : clips) {
        // Fails here with the list's name, since the next line reads the clip's name through the
        // pointer.
        if (!clip) throw std::invalid_argument(std::string(listName) + " holds an empty clip");
        dict.try_emplace(clip->name(), clip);
    }
    return dict;
}

// The reference points into the dictionary, so it holds only while that entry stays; the
// dictionaries are filled in OnCreate alone.
const std::shared_ptr<AudioClip>& ClipNamed(const ClipDict& dict, const std::string& name,
                                            const char* paramName) {
    auto it = dict.find(name);
    if (it == dict.end()) throw ArgumentError(name + " not found", paramName);
    return it->second;
}

}  // namespace

void AudioManager::OnCreate() {
    // Lookup keeps its find in a static shared by all managers, so a later one gets the first back
    // and leaves before it builds sources or dictionaries.
    if (Lookup() != this) {
        gameObject().world().Destroy(*this);
        return;
    }
    gameObject().world().DontDestroyOnLoad(gameObject());
    auto listeners = gameObject().world().FindObjectsOfType<AudioListener>();
    // none_of is also true for an empty list, so a listener is added both when there is none and
    // when all are disabled.
    if (std::none_of(listeners.begin(), listeners.end(), [](AudioListener* l) { return l->enabled(); })) {
        gameObject().AddComponent<AudioListener>();
    }
    bgmSource = engine::RefTo(&gameObject().AddComponent<AudioSource>());
    bgmSource->music = true;
    bgmDict = ByName(BGMList, "BGMList");
    seDict = ByName(SEList, "SEList");
}

void AudioManager::PlaySE(const std::string& seName) {
    const auto& clip = ClipNamed(seDict, seName, "seName");
    auto idle =
        std::find_if(seSources.begin(), seSources.end(), [](const auto& s) { return !s->isPlaying(); });
    AudioSource* source = idle != seSources.end() ? idle->get() : nullptr;
    if (!source) {
        // With MaxSE at 10, an effect asked for while ten are playing is dropped with a log line,
        // not an exception. The signed comparison makes a negative MaxSE mean no sources at all.
        if (static_cast<int64_t>(seSources.size()) >= MaxSE) {
            engine::Log::Info("SE AudioSource is full");
            return;
        }
        source = &gameObject().AddComponent<AudioSource>();
        seSources.push_back(engine::RefTo(source));
    }
    source->clip = clip;
    source->Play();
}

void AudioManager::StopSE() {
    for (auto& source : seSources) source->Stop();
}

void AudioManager::PlayBGM(const std::string& bgmName, bool loop) {
    const auto& clip = ClipNamed(bgmDict, bgmName, "bgmName");
    // The same clip object leaves the source untouched, so a different `loop` or a changed volume
    // has no effect on a piece already set.
    if (bgmSource->clip == clip) return;
    bgmSource->volume = bgmVolume;
    bgmSource->loop = loop;
    bgmSource->Stop();
    bgmSource->clip = clip;
    bgmSource->Play();
}

void AudioManager::PlayBGM(const std::string& bgmName) { PlayBGM(bgmName, isLoop); }

// Changes the source only; the next new piece starts at bgmVolume again.
void AudioManager::VolumeBGM(float volume) { bgmSource->volume = volume; }

void AudioManager::StopBGM(float duration) { StartCoroutine(FadeOut(duration)); }

engine::Routine AudioManager::FadeOut(float duration) {
    // The steps are counted, not measured, so the levels do not depend on the frame rate.
    float time = 0.0f;
    const float wait = 0.2f;
    float firstVolume = bgmSource->volume;
    // A duration of 0.5 sets 100%, 60% and 20% of the first volume, then stops at 0.6 s. A
    // duration of zero or less skips the loop, and with it the division.
    while (time < duration) {
        bgmSource->volume = firstVolume * (1.0f - time / duration);
        co_await engine::Seconds{wait};
        time += wait;
    }
    bgmSource->Stop();
    // With no clip set, PlayBGM can start the same piece anew.
    bgmSource->clip = nullptr;
}

nlohmann::json AudioManager::Describe() const {
    auto clipName = [](const engine::AudioSource& source) -> nlohmann::json {
        return source.clip ? nlohmann::json(source.clip->name()) : nlohmann::json(nullptr);
    };
    nlohmann::json bgm = nullptr;
    // Without a music source "bgm" stays null, while a source without a clip gives an object whose
    // "clip" is null.
    if (const engine::AudioSource* music = bgmSource.get()) {
        bgm = {{"clip", clipName(*music)},
               {"playing", music->isPlaying()},
               {"volume", music->volume},
               {"loop", music->loop}};
    }
    nlohmann::json se = nlohmann::json::array();
    for (const auto& ref : seSources) {
        if (const engine::AudioSource* source = ref.get()) {
            se.push_back({{"clip", clipName(*source)}, {"playing", source->isPlaying()}});
        }
    }
    return {{"bgm", bgm}, {"se", se}};
}
