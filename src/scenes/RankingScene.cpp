/*
 * Builds the records scene: a camera, a system object with the save, ranking and touch components,
 * and a canvas with one row per checkpoint and a total. The row labels are created blank under
 * numbered names, and the touch component gets the list as its panel. Header and footer are drawn
 * over the list and do not belong to it, so they stay in place when it moves. The footer buttons
 * send their messages to the system object.
 */
#include "scenes/RankingScene.h"

#include <string>

#include "course/CheckPoint.h"
#include "display/AspectCamera.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Panel.h"
#include "progress/SaveScript.h"
#include "scenes/SceneKit.h"
#include "screens/RankingScript.h"
#include "screens/RankingTouchListener.h"

using engine::GameObject;
using engine::World;

namespace {

const glm::vec4 kBackground = engine::palette::kNight;
const glm::vec4 kBar = engine::palette::kCard;
const glm::vec4 kTimeColor = engine::palette::kAccent;
// The list's resting height, and where its rows stand on it: the first at the top of the screen, the total in
// view above the buttons once the list is dragged to its highest.
constexpr float kListRest = 230.0f;
// Relative to the list: with the list resting at 230, the first row's centre is at 280 on the
// canvas.
constexpr float kFirstRow = 50.0f;
// Measured between row centres; rows 96 high leave a gap of 14.
constexpr float kRowSpacing = 110.0f;
// Distance from the last row's centre to the total's.
constexpr float kTotalGap = 90.0f;
constexpr glm::vec2 kRowSize{440.0f, 96.0f};
const glm::vec4 kRowColor = engine::palette::kRow;
constexpr glm::vec2 kFooterButton{200.0f, 76.0f};

GameObject& AddList(World& world, GameObject& canvas) {
    auto& list = world.CreateObject("ListPanel", &canvas);
    list.transform().setLocalPosition({0.0f, kListRest, 0.0f});
    float y = kFirstRow;
    for (int n = 1; n <= CheckPoint::NUMBER; ++n) {
        // Both labels are children of the row and placed relative to its centre, so they move with
        // it. Their names carry the checkpoint number, starting at 1.
        auto& row =
            scenekit::AddPanel(world, list, "Row" + std::to_string(n), {0.0f, y}, kRowSize, kRowColor);
        row.GetComponent<engine::Panel>()->radius = 18.0f;
        scenekit::AddLabel(world, row, "Display" + std::to_string(n), "", {-120.0f, 0.0f}, 36.0f);
        scenekit::AddLabel(world, row, "DisplayData" + std::to_string(n), "", {90.0f, 0.0f}, 36.0f,
                           kTimeColor);
        y -= kRowSpacing;
    }
    // After the loop y is one spacing below the last row, so the spacing is added back before the
    // gap is taken off. With three rows y ends at -280, the last row is at -170 and the total at
    // -260.
    scenekit::AddLabel(world, list, "DisplayTotal", "", {0.0f, y + kRowSpacing - kTotalGap}, 40.0f,
                       kTimeColor);
    return list;
}

}  // namespace

void BuildRankingScene(World& world) {
    scenekit::AddKeptManagers(world);
    scenekit::AddMusic(world);

    auto& camera = world.CreateObject("Main Camera");
    camera.AddComponent<engine::Camera>().backgroundColor = kBackground;
    camera.AddComponent<AspectCamera>();

    auto& system = world.CreateObject("RankingSystem");
    system.AddComponent<SaveScript>();
    system.AddComponent<RankingScript>();
    // Kept in a variable because its panel can be set only once the canvas and the list exist.
    auto& scrolling = system.AddComponent<RankingTouchListener>();

    GameObject& canvas = engine::Canvas::Create(world);
    scrolling.panel = AddList(world, canvas).ref();
    // The bars come after the list, so that rows scrolled under them are hidden.
    auto& header = scenekit::AddPanel(world, canvas, "HeaderPanel", {0.0f, 360.0f}, {480.0f, 80.0f}, kBar);
    scenekit::AddLabel(world, header, "HeaderLabel", "RECORDS", {0.0f, 0.0f}, 40.0f);
    // Covers y -400 to -310, and the header 320 to 400; the rows show in the space between.
    auto& footer = scenekit::AddPanel(world, canvas, "FooterPanel", {0.0f, -355.0f}, {480.0f, 90.0f}, kBar);
    scenekit::AddButton(world, footer, "BackButton", "BACK", {-112.0f, 0.0f}, kFooterButton, system,
                        "BackPressed");
    // The two buttons are 200 wide at x -112 and 112, 24 units apart; the danger colour tells this
    // one from BACK.
    auto& erase = *scenekit::AddButton(world, footer, "DeleteButton", "DELETE ALL", {112.0f, 0.0f},
                                       kFooterButton, system, "DeletePressed")
                       .GetComponent<engine::Button>();
    erase.color = engine::palette::kDanger;
    erase.textColor = engine::palette::kPaper;
}
