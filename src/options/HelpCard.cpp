/*
 * Shows and hides the controls card on button messages, on the first start, or on Escape and the
 * gamepad's B. It keeps no options of its own: each use loads them afresh from the store.
 */
#include "options/HelpCard.h"

#include "options/GameOptions.h"
#include "platform/core/World.h"

bool HelpCard::showOnFirstStart = false;

void HelpCard::OnCreate() {
    OnMessage("HelpPressed", [this] { Open(); });
    OnMessage("HelpClosePressed", [this] { Close(); });
    OnMessage("HelpLanguagePressed", [this] {
        GameOptions options = GameOptions::Load();
        options.language = GameOptions::OtherLanguage(options.language);
        options.Save();
        options.Apply(gameObject().world());
        ShowLanguage();
    });
}

void HelpCard::OnStart() {
    if (!showOnFirstStart) return;
    GameOptions options = GameOptions::Load();
    if (options.helpSeen) return;
    // Stored before the card opens, so it will not return by itself even if the game ends while it
    // is showing.
    options.helpSeen = true;
    options.Save();
    Open();
}

void HelpCard::OnFrame() {
    // A key press that opened the card this frame must not also close it.
    if (!isOpen() || openedIn_ == gameObject().world().frameCount()) return;
    const engine::Input& input = gameObject().world().input();
    if (input.GetKeyDown(engine::Key::Escape) || input.GetPadButtonDown(engine::PadButton::B)) Close();
}

void HelpCard::Open() {
    openedIn_ = gameObject().world().frameCount();
    ShowLanguage();
    if (panel) panel->setActive(true);
}

void HelpCard::ShowLanguage() {
    if (languageValue) languageValue->text = GameOptions::LanguageText(GameOptions::Load().language);
}

void HelpCard::Close() {
    if (panel) panel->setActive(false);
}
