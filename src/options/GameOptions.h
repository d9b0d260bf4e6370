#pragma once

#include <string>

#include "input/FlickDetector.h"
#include "platform/core/World.h"

// The player's options: kept in the records database's settings table (erasing the records leaves them) and
// applied to the running game at once.
class GameOptions {
  public:
    enum class Language { Game, English };
    static constexpr int kMaxVolume = 10;

    int musicVolume = kMaxVolume;
    int effectsVolume = kMaxVolume;
    bool fullscreen = false;
    Language language = Language::Game;
    FlickDetector::Mode flickMode = FlickDetector::Mode::Strict;
    // The controls card has been shown once.
    bool helpSeen = false;

    // What is stored; a missing or unreadable value keeps its default.
    static GameOptions Load();
    // Each value as its own write.
    void Save() const;
    void Apply(engine::World& world) const;

    // The texts that name the values on the options screen.
    static std::string VolumeText(int volume);
    static const char* LanguageText(Language language);
    static Language OtherLanguage(Language language) {
        return language == Language::English ? Language::Game : Language::English;
    }
    static const char* FlickModeText(FlickDetector::Mode mode);
};
