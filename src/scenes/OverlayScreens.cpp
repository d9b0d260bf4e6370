#include "scenes/OverlayScreens.h"

#include "options/HelpCard.h"
#include "options/OptionsMenu.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TextLabel.h"
#include "scenes/SceneKit.h"

using engine::GameObject;
using engine::World;

namespace {

const glm::vec4 kShade{0.02f, 0.04f, 0.1f, 0.92f};
const glm::vec4 kAccent{1.0f, 0.85f, 0.3f, 1.0f};
constexpr glm::vec2 kSmallButton{56.0f, 48.0f};
constexpr glm::vec2 kCloseButton{200.0f, 56.0f};

// A closed screen-sized panel that takes every press while it is open.
GameObject& AddModalPanel(World& world, GameObject& parent, const std::string& name) {
    GameObject& panel = scenekit::AddPanel(world, parent, name, {0.0f, 0.0f}, {480.0f, 800.0f}, kShade);
    panel.GetComponent<engine::Panel>()->modal = true;
    panel.setActive(false);
    return panel;
}

// A row of the options screen: its caption, its value, and either a pair of step buttons or one toggle.
engine::Ref<engine::TextLabel> AddRow(World& world, GameObject& panel, GameObject& menu, const char* name,
                                      const char* caption, float y, const char* down, const char* up) {
    scenekit::AddLabel(world, panel, std::string(name) + "Caption", caption, {-205.0f, y}, 24.0f)
        .GetComponent<engine::TextLabel>()
        ->align = engine::TextAlign::Left;
    GameObject& value =
        scenekit::AddLabel(world, panel, std::string(name) + "Value", "", {105.0f, y}, 24.0f, kAccent);
    if (up) {
        scenekit::AddButton(world, panel, std::string(name) + "DownButton", "<", {40.0f, y}, kSmallButton,
                            menu, down);
        scenekit::AddButton(world, panel, std::string(name) + "UpButton", ">", {170.0f, y}, kSmallButton,
                            menu, up);
    } else {
        scenekit::AddButton(world, panel, std::string(name) + "Button", "⇄", {190.0f, y}, kSmallButton, menu,
                            down);
    }
    return engine::RefTo(value.GetComponent<engine::TextLabel>());
}

}  // namespace

namespace overlays {

GameObject& AddOptionsMenu(World& world, GameObject& canvas) {
    GameObject& object = world.CreateObject("OptionsMenu", &canvas);
    auto& menu = object.AddComponent<OptionsMenu>();
    GameObject& panel = AddModalPanel(world, object, "OptionsPanel");
    menu.panel = panel.ref();
    scenekit::AddLabel(world, panel, "OptionsTitle", "オプション", {0.0f, 300.0f}, 40.0f);
    float y = 200.0f;
    menu.musicValue = AddRow(world, panel, object, "Music", "音楽", y, "MusicDownPressed", "MusicUpPressed");
    menu.effectsValue = AddRow(world, panel, object, "Effects", "効果音", y -= 80.0f, "EffectsDownPressed",
                               "EffectsUpPressed");
    if (world.platform == engine::RuntimePlatform::Desktop) {
        menu.fullscreenValue = AddRow(world, panel, object, "Fullscreen", "フルスクリーン", y -= 80.0f,
                                      "FullscreenPressed", nullptr);
    }
    menu.languageValue =
        AddRow(world, panel, object, "Language", "言語", y -= 80.0f, "LanguagePressed", nullptr);
    menu.flickModeValue =
        AddRow(world, panel, object, "FlickMode", "フリック判定", y - 80.0f, "FlickModePressed", nullptr);
    scenekit::AddButton(world, panel, "OptionsCloseButton", "閉じる", {0.0f, -300.0f}, kCloseButton, object,
                        "OptionsClosePressed");
    return object;
}

GameObject& AddHelpCard(World& world, GameObject& canvas) {
    GameObject& object = world.CreateObject("HelpCard", &canvas);
    auto& card = object.AddComponent<HelpCard>();
    GameObject& panel = AddModalPanel(world, object, "HelpPanel");
    card.panel = panel.ref();
    scenekit::AddLabel(world, panel, "HelpTitle", "あそびかた", {0.0f, 300.0f}, 40.0f);
    const char* lines[] = {
        "フリック：ボールを転がす", "ダブルタップ / Space：ジャンプ",
        "矢印キー / WASD：転がす",  "ゲームパッド：スティック / 十字キー",
        "A：ジャンプ　B：戻る",     "Esc / II / Start：ポーズ",
    };
    float y = 200.0f;
    for (const char* line : lines) {
        scenekit::AddLabel(world, panel, "HelpLine", line, {0.0f, y}, 22.0f);
        y -= 60.0f;
    }
    scenekit::AddButton(world, panel, "HelpCloseButton", "閉じる", {0.0f, -300.0f}, kCloseButton, object,
                        "HelpClosePressed");
    return object;
}

}  // namespace overlays
