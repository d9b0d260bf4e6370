/*
 * Converts the options between typed fields and the text kept in the settings table, and hands
 * them to the running services. Load takes the stored values once and parses each by itself, so
 * one bad value does not disturb the others. Save writes through the same name constants and
 * choice tables that Load reads with, which keeps the two in agreement. Save does not apply and
 * Apply does not store, so a caller that changes an option calls both.
 */
#include "options/GameOptions.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <utility>

#include "options/EnglishTexts.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/render/WindowMode.h"
#include "platform/store/SettingsTable.h"
#include "platform/ui/ScreenTexts.h"

namespace {

// Load and Save share these names. Changing one orphans the value already stored under it, and
// that setting falls back to its default.
constexpr const char* kMusic = "music_volume";
constexpr const char* kEffects = "effects_volume";
constexpr const char* kFullscreen = "fullscreen";
constexpr const char* kLanguage = "language";
constexpr const char* kFlickMode = "flick_mode";
constexpr const char* kHelpSeen = "help_seen";

using Stored = std::map<std::string, std::string>;

// A stored value that is none of the setting's own is named once, and the setting keeps its default.
template <class T>
T KeepDefault(const char* name, const std::string& text, T defaultValue) {
    engine::Log::Warning(fmt::format("cannot read the setting {} ('{}'); it keeps its default", name, text));
    return defaultValue;
}

// A missing value gives the maximum silently, and an unreadable one gives it with a warning. A
// number out of range is clamped: "15" becomes 10 and "-3" becomes 0.
int ReadVolume(const Stored& stored, const char* name) {
    auto it = stored.find(name);
    if (it == stored.end()) return GameOptions::kMaxVolume;
    const std::string& text = it->second;
    int volume = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), volume);
    // from_chars stops without an error at the first character that does not fit, so "7x" would
    // pass as 7 if the end were not compared too.
    if (error != std::errc() || end != text.data() + text.size())
        return KeepDefault(name, text, GameOptions::kMaxVolume);
    return std::clamp(volume, 0, GameOptions::kMaxVolume);
}

// The stored text of each value of a setting.
template <class T>
using Choices = std::pair<const char*, T>[2];

constexpr Choices<bool> kFlags = {{"on", true}, {"off", false}};
constexpr Choices<GameOptions::Language> kLanguages = {{"en", GameOptions::Language::English},
                                                       {"game", GameOptions::Language::Game}};
constexpr Choices<FlickDetector::Mode> kFlickModes = {{"forgiving", FlickDetector::Mode::Forgiving},
                                                      {"strict", FlickDetector::Mode::Strict}};

template <class T>
T ReadChoice(const Stored& stored, const char* name, const Choices<T>& choices, T defaultValue) {
    auto it = stored.find(name);
    if (it == stored.end()) return defaultValue;
    // The match is exact and case-sensitive: "on" is read as true, while "ON" falls through to the
    // warning and the default.
    for (const auto& [text, value] : choices) {
        if (it->second == text) return value;
    }
    return KeepDefault(name, it->second, defaultValue);
}

template <class T>
const char* ChoiceText(const Choices<T>& choices, T value) {
    for (const auto& [text, choice] : choices) {
        if (choice == value) return text;
    }
    // Reached only by a value that has no entry in the table; the first entry's text keeps the
    // result from being null.
    return choices[0].first;
}

}  // namespace

GameOptions GameOptions::Load() {
    const auto stored = engine::SettingsTable().Load();
    GameOptions options;
    options.musicVolume = ReadVolume(stored, kMusic);
    options.effectsVolume = ReadVolume(stored, kEffects);
    options.fullscreen = ReadChoice(stored, kFullscreen, kFlags, false);
    options.language = ReadChoice(stored, kLanguage, kLanguages, Language::Game);
    options.flickMode = ReadChoice(stored, kFlickMode, kFlickModes, FlickDetector::Mode::Strict);
    options.helpSeen = ReadChoice(stored, kHelpSeen, kFlags, false);
    return options;
}

void GameOptions::Save() const {
    engine::SettingsTable table;
    table.Set(kMusic, std::to_string(musicVolume));
    table.Set(kEffects, std::to_string(effectsVolume));
    table.Set(kFullscreen, ChoiceText(kFlags, fullscreen));
    table.Set(kLanguage, ChoiceText(kLanguages, language));
    table.Set(kFlickMode, ChoiceText(kFlickModes, flickMode));
    table.Set(kHelpSeen, ChoiceText(kFlags, helpSeen));
}

void GameOptions::Apply(engine::World& world) const {
    auto& audio = world.Service<engine::Audio>();
    // The cast comes before the division because 7 / 10 in integers would be 0 instead of 0.7.
    audio.musicVolume = static_cast<float>(musicVolume) / kMaxVolume;
    audio.effectsVolume = static_cast<float>(effectsVolume) / kMaxVolume;
    world.Service<engine::WindowMode>().SetFullscreen(fullscreen);
    auto& texts = world.Service<engine::ScreenTexts>();
    if (language == Language::English) {
        texts.replacements = EnglishTexts();
    } else {
        // With no replacements left, a switch back from English undoes the table set above.
        texts.replacements.clear();
    }
    // The mode is static, so it holds for the class and not for one detector.
    FlickDetector::mode = flickMode;
}

// The factor 10 fits kMaxVolume = 10, so 7 reads "70%"; another maximum needs another factor.
std::string GameOptions::VolumeText(int volume) { return std::to_string(volume * 10) + "%"; }

const char* GameOptions::LanguageText(Language language) {
    return language == Language::English ? "English" : "日本語";
}

const char* GameOptions::FlickModeText(FlickDetector::Mode mode) {
    return mode == FlickDetector::Mode::Forgiving ? "やさしい" : "きびしい";
}
