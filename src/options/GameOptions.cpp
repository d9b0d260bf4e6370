#include "options/GameOptions.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "options/EnglishTexts.h"
#include "platform/audio/Audio.h"
#include "platform/render/WindowMode.h"
#include "platform/store/SettingsTable.h"
#include "platform/ui/ScreenTexts.h"

namespace {

constexpr const char* kMusic = "music_volume";
constexpr const char* kEffects = "effects_volume";
constexpr const char* kFullscreen = "fullscreen";
constexpr const char* kLanguage = "language";
constexpr const char* kFlickMode = "flick_mode";
constexpr const char* kHelpSeen = "help_seen";

int ReadVolume(const std::map<std::string, std::string>& stored, const char* name) {
    auto it = stored.find(name);
    int volume = GameOptions::kMaxVolume;
    if (it == stored.end()) return volume;
    const std::string& text = it->second;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), volume);
    if (error != std::errc() || end != text.data() + text.size()) return GameOptions::kMaxVolume;
    return std::clamp(volume, 0, GameOptions::kMaxVolume);
}

bool ReadFlag(const std::map<std::string, std::string>& stored, const char* name) {
    auto it = stored.find(name);
    return it != stored.end() && it->second == "on";
}

std::string Is(const std::map<std::string, std::string>& stored, const char* name) {
    auto it = stored.find(name);
    return it == stored.end() ? "" : it->second;
}

}  // namespace

GameOptions GameOptions::Load() {
    const auto stored = engine::SettingsTable().Load();
    GameOptions options;
    options.musicVolume = ReadVolume(stored, kMusic);
    options.effectsVolume = ReadVolume(stored, kEffects);
    options.fullscreen = ReadFlag(stored, kFullscreen);
    options.language = Is(stored, kLanguage) == "en" ? Language::English : Language::Game;
    options.flickMode =
        Is(stored, kFlickMode) == "forgiving" ? FlickDetector::Mode::Forgiving : FlickDetector::Mode::Strict;
    options.helpSeen = ReadFlag(stored, kHelpSeen);
    return options;
}

void GameOptions::Save() const {
    engine::SettingsTable table;
    table.Set(kMusic, std::to_string(musicVolume));
    table.Set(kEffects, std::to_string(effectsVolume));
    table.Set(kFullscreen, fullscreen ? "on" : "off");
    table.Set(kLanguage, language == Language::English ? "en" : "game");
    table.Set(kFlickMode, flickMode == FlickDetector::Mode::Forgiving ? "forgiving" : "strict");
    table.Set(kHelpSeen, helpSeen ? "on" : "off");
}

void GameOptions::Apply(engine::World& world) const {
    auto& audio = world.Service<engine::Audio>();
    audio.musicVolume = static_cast<float>(musicVolume) / kMaxVolume;
    audio.effectsVolume = static_cast<float>(effectsVolume) / kMaxVolume;
    world.Service<engine::WindowMode>().SetFullscreen(fullscreen);
    auto& texts = world.Service<engine::ScreenTexts>();
    if (language == Language::English) {
        texts.replacements = EnglishTexts();
    } else {
        texts.replacements.clear();
    }
    FlickDetector::mode = flickMode;
}

std::string GameOptions::VolumeText(int volume) { return std::to_string(volume * 10) + "%"; }

const char* GameOptions::LanguageText(Language language) {
    return language == Language::English ? "English" : "日本語";
}

const char* GameOptions::FlickModeText(FlickDetector::Mode mode) {
    return mode == FlickDetector::Mode::Forgiving ? "やさしい" : "きびしい";
}
