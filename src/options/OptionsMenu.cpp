/*
 * Turns the options screen's button messages into edits of one working copy of the options. Open
 * loads that copy, and each button passes a small edit to Change, which stores it, applies it and
 * redraws the value labels. Closing only hides the panel, since there is nothing left to save.
 */
#include "options/OptionsMenu.h"

#include <algorithm>

#include "platform/core/World.h"

using engine::Key;
using engine::PadButton;
using Mode = FlickDetector::Mode;

namespace {

void SetText(const engine::Ref<engine::TextLabel>& label, const std::string& text) {
    if (label) label->text = text;
}

// Stops at both ends: a step up from 10 stays at 10 and a step down from 0 stays at 0.
int Step(int volume, int by) { return std::clamp(volume + by, 0, GameOptions::kMaxVolume); }

}  // namespace

void OptionsMenu::OnCreate() {
    OnMessage("OptionsPressed", [this] { Open(); });
    OnMessage("OptionsClosePressed", [this] { Close(); });
    OnMessage("MusicDownPressed",
              [this] { Change([](GameOptions& o) { o.musicVolume = Step(o.musicVolume, -1); }); });
    OnMessage("MusicUpPressed",
              [this] { Change([](GameOptions& o) { o.musicVolume = Step(o.musicVolume, +1); }); });
    OnMessage("EffectsDownPressed",
              [this] { Change([](GameOptions& o) { o.effectsVolume = Step(o.effectsVolume, -1); }); });
    OnMessage("EffectsUpPressed",
              [this] { Change([](GameOptions& o) { o.effectsVolume = Step(o.effectsVolume, +1); }); });
    OnMessage("FullscreenPressed", [this] { Change([](GameOptions& o) { o.fullscreen = !o.fullscreen; }); });
    OnMessage("LanguagePressed", [this] {
        Change([](GameOptions& o) { o.language = GameOptions::OtherLanguage(o.language); });
    });
    OnMessage("FlickModePressed", [this] {
        Change([](GameOptions& o) {
            o.flickMode = o.flickMode == Mode::Strict ? Mode::Forgiving : Mode::Strict;
        });
    });
}

void OptionsMenu::OnFrame() {
    if (!isOpen() || openedIn_ == gameObject().world().frameCount()) return;
    const engine::Input& input = gameObject().world().input();
    if (input.GetKeyDown(Key::Escape) || input.GetPadButtonDown(PadButton::B)) Close();
}

void OptionsMenu::Open() {
    // Loaded again at each opening because the help card can store another language in the
    // meantime. Save writes all the fields, so an old copy would put the former language back.
    options_ = GameOptions::Load();
    Refresh();
    openedIn_ = gameObject().world().frameCount();
    if (panel) panel->setActive(true);
}

void OptionsMenu::Close() {
    if (panel) panel->setActive(false);
}

// The edit must come first, as the three steps after it read options_. A press that alters
// nothing, such as volume up at 10, still saves and applies.
void OptionsMenu::Change(const std::function<void(GameOptions&)>& change) {
    change(options_);
    options_.Save();
    options_.Apply(gameObject().world());
    Refresh();
}

void OptionsMenu::Refresh() {
    SetText(musicValue, GameOptions::VolumeText(options_.musicVolume));
    SetText(effectsValue, GameOptions::VolumeText(options_.effectsVolume));
    SetText(fullscreenValue, options_.fullscreen ? "ON" : "OFF");
    SetText(languageValue, GameOptions::LanguageText(options_.language));
    SetText(flickModeValue, GameOptions::FlickModeText(options_.flickMode));
}
