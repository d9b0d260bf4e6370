/*
 * Builds the options screen and the controls card as closed overlays on a canvas. Each is a holder
 * object, left active, that carries the menu component, with an inactive modal panel beneath it
 * for everything visible. Buttons send their messages to the holder, and the component gets
 * references to the panel and to value labels that are left blank here. The message names are
 * plain strings, so they must agree with what the components answer.
 */
#include "scenes/OverlayScreens.h"

#include <algorithm>
#include <vector>

#include "options/HelpCard.h"
#include "options/OptionsMenu.h"
#include "platform/ui/Button.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TextLabel.h"
#include "scenes/SceneKit.h"

using engine::GameObject;
using engine::World;

namespace {

namespace palette = engine::palette;

// Cards fill the design rectangle, so that nothing of the screen beneath shows beside them; beyond it the
// window is dimmed.
constexpr glm::vec2 kCardSize{480.0f, 800.0f};
constexpr float kCardRadius = 20.0f;
constexpr glm::vec2 kSmallButton{76.0f, 76.0f};
constexpr glm::vec2 kCloseButton{240.0f, 80.0f};
constexpr float kCaptionSize = 24.0f;

// A closed card that takes every press while it is open.
GameObject& AddModalPanel(World& world, GameObject& parent, const std::string& name) {
    GameObject& panel = scenekit::AddPanel(world, parent, name, {0.0f, 0.0f}, kCardSize, palette::kCard);
    auto& shown = *panel.GetComponent<engine::Panel>();
    shown.modal = true;
    shown.radius = kCardRadius;
    // Callers fill the panel while it is inactive, so a half-built card is not shown.
    panel.setActive(false);
    return panel;
}

// The message goes to `target`, the holder of the menu component, not to the panel the button
// stands on. At y -320 the button covers -360 to -280, inside the card's lower edge at -400.
GameObject& AddCloseButton(World& world, GameObject& panel, const char* name, GameObject& target,
                           const char* message) {
    GameObject& close =
        scenekit::AddButton(world, panel, name, "閉じる", {0.0f, -320.0f}, kCloseButton, target, message);
    close.GetComponent<engine::Button>()->color = palette::kAccent;
    return close;
}

// A row of the options screen: its caption, its value, and either a pair of step buttons or one toggle.
engine::Ref<engine::TextLabel> AddRow(World& world, GameObject& panel, GameObject& menu, const char* name,
                                      const char* caption, float y, const char* down, const char* up) {
    // Left alignment starts the caption at x -210, 30 units inside the card's edge at -240,
    // however long the text is.
    scenekit::AddLabel(world, panel, std::string(name) + "Caption", caption, {-210.0f, y}, kCaptionSize)
        .GetComponent<engine::TextLabel>()
        ->align = engine::TextAlign::Left;
    GameObject& value = scenekit::AddLabel(world, panel, std::string(name) + "Value", "", {90.0f, y},
                                           kCaptionSize, palette::kAccent);
    // A null `up` selects the toggle, and `down` then carries its only message. The step buttons
    // cover x -18 to 58 and 122 to 198, which leaves 64 units for the value centred at 90.
    if (up) {
        scenekit::AddButton(world, panel, std::string(name) + "DownButton", "<", {20.0f, y}, kSmallButton,
                            menu, down);
        scenekit::AddButton(world, panel, std::string(name) + "UpButton", ">", {160.0f, y}, kSmallButton,
                            menu, up);
    } else {
        scenekit::AddButton(world, panel, std::string(name) + "Button", "⇄", {188.0f, y}, kSmallButton, menu,
                            down);
    }
    // The caller stores this reference in the menu component, which needs it to show the current
    // setting in the blank label.
    return engine::RefTo(value.GetComponent<engine::TextLabel>());
}

// What the card says depends on what the player holds: a phone has only the touch screen.
std::vector<const char*> HelpLines(engine::RuntimePlatform platform) {
    // Android gets four lines and every other platform seven; AddHelpCard spaces them by their
    // number, so lines can be added here without moving the others by hand.
    if (platform == engine::RuntimePlatform::Android) {
        return {"フリック：ボールを転がす", "指を動かしたまま離す", "ダブルタップ：ジャンプ", "II：ポーズ"};
    }
    return {"フリック：ボールを転がす",
            "ダブルタップ / Space：ジャンプ",
            "矢印キー / WASD：転がす",
            "ゲームパッド：スティック / 十字キー",
            "A：ジャンプ　B：戻る",
            "Esc / II / Start：ポーズ",
            "「やさしい」判定：止めて離しても転がる"};
}

}  // namespace

namespace overlays {

// The component sits on the holder, not on the panel, because it has to answer "OptionsPressed"
// while the panel is inactive.
GameObject& AddOptionsMenu(World& world, GameObject& canvas) {
    GameObject& object = world.CreateObject("OptionsMenu", &canvas);
    auto& menu = object.AddComponent<OptionsMenu>();
    GameObject& panel = AddModalPanel(world, object, "OptionsPanel");
    menu.panel = panel.ref();
    scenekit::AddLabel(world, panel, "OptionsTitle", "オプション", {0.0f, 310.0f}, 40.0f);
    // Rows step down by 90. On the desktop they stand at 200, 110, 20, -70 and -160; elsewhere the
    // fullscreen row drops out and the last two move up to 20 and -70.
    float y = 200.0f;
    menu.musicValue = AddRow(world, panel, object, "Music", "音楽", y, "MusicDownPressed", "MusicUpPressed");
    // `y -= 90.0f` moves y before the row is placed, so the next row continues from there.
    menu.effectsValue = AddRow(world, panel, object, "Effects", "効果音", y -= 90.0f, "EffectsDownPressed",
                               "EffectsUpPressed");
    // On other platforms fullscreenValue is not assigned, so code that uses it must allow for a
    // missing row.
    if (world.platform == engine::RuntimePlatform::Desktop) {
        menu.fullscreenValue = AddRow(world, panel, object, "Fullscreen", "フルスクリーン", y -= 90.0f,
                                      "FullscreenPressed", nullptr);
    }
    menu.languageValue =
        AddRow(world, panel, object, "Language", "言語", y -= 90.0f, "LanguagePressed", nullptr);
    // The last row only reads y - 90 and leaves y as it was; a row added after it needs this one
    // to step y too.
    menu.flickModeValue =
        AddRow(world, panel, object, "FlickMode", "フリック判定", y - 90.0f, "FlickModePressed", nullptr);
    AddCloseButton(world, panel, "OptionsCloseButton", object, "OptionsClosePressed");
    return object;
}

// Same structure as the options screen: an active holder with the component, and a closed panel
// under it.
GameObject& AddHelpCard(World& world, GameObject& canvas) {
    GameObject& object = world.CreateObject("HelpCard", &canvas);
    auto& card = object.AddComponent<HelpCard>();
    GameObject& panel = AddModalPanel(world, object, "HelpPanel");
    card.panel = panel.ref();
    scenekit::AddLabel(world, panel, "HelpTitle", "あそびかた", {0.0f, 310.0f}, 40.0f);
    const std::vector<const char*> lines = HelpLines(world.platform);
    // The lines share the room between the title and the language row, centred in it, as many as the device
    // has.
    const auto count = static_cast<float>(lines.size());
    // Few lines are capped at 72 apart, many are squeezed to fit 390: four lines give min(72,
    // 97.5) = 72, seven give about 55.7.
    const float pitch = std::min(72.0f, 390.0f / count);
    // Starts half the block's height above its centre at 45. Four lines run from 153 down to -63,
    // seven from about 212 to -122, so both stay above the language row at -210.
    float y = 45.0f + pitch * (count - 1.0f) * 0.5f;
    for (const char* line : lines) {
        scenekit::AddLabel(world, panel, "HelpLine", line, {0.0f, y}, 22.0f);
        y -= pitch;
    }
    // The first start shows this card before any menu: the language can be chosen here too.
    scenekit::AddLabel(world, panel, "HelpLanguageCaption", "言語", {-210.0f, -210.0f}, kCaptionSize)
        .GetComponent<engine::TextLabel>()
        ->align = engine::TextAlign::Left;
    // Placed by hand instead of through AddRow, with the value at x 40 rather than 90; the card
    // keeps the reference to fill in the language.
    card.languageValue = engine::RefTo(scenekit::AddLabel(world, panel, "HelpLanguageValue", "",
                                                          {40.0f, -210.0f}, kCaptionSize, palette::kAccent)
                                           .GetComponent<engine::TextLabel>());
    scenekit::AddButton(world, panel, "HelpLanguageButton", "⇄", {188.0f, -210.0f}, kSmallButton, object,
                        "HelpLanguagePressed");
    AddCloseButton(world, panel, "HelpCloseButton", object, "HelpClosePressed");
    return object;
}

}  // namespace overlays
