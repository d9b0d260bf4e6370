/*
 * Puts together the stage-select screen: managers, music and light, then the "GameSystem" object
 * with its scripts, the stage with ball and course, the camera, and the canvas. Button presses
 * travel as named messages to "GameSystem", and the select script reaches the model through
 * stageObject. The order of creation matters in two places: the light must exist before it is
 * looked up by name, and the ball must precede the course pieces under the stage.
 */
#include "scenes/SelectScene.h"

#include "display/AspectCamera.h"
#include "platform/render/Camera.h"
#include "platform/render/Interpolated.h"
#include "platform/render/Light.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Panel.h"
#include "progress/SaveScript.h"
#include "scenes/CourseLayout.h"
#include "scenes/SceneKit.h"
#include "screens/CameraFollowSelect.h"
#include "screens/CameraFollowSelectSub.h"
#include "screens/SelectScript.h"

using engine::GameObject;
using engine::World;

namespace {

const glm::vec4 kSky{0.53f, 0.72f, 0.90f, 1.0f};
const glm::vec4 kShade{engine::palette::kCard.r, engine::palette::kCard.g, engine::palette::kCard.b, 0.78f};
const glm::vec4 kLockedColor{0.35f, 0.37f, 0.45f, 0.92f};
const glm::vec4 kTimeColor = engine::palette::kAccent;
constexpr glm::vec2 kStepButtonSize{90.0f, 90.0f};
// Shared by the TRY button and the locked plate, so that both cover the same rectangle.
constexpr glm::vec2 kTrySize{260.0f, 84.0f};
// The panels wait out of view until the screen is ready, then slide to the centre.
constexpr float kAbove = 800.0f;
// A child's position adds to its panel's: TRY at -260 waits at -1060 and arrives at -260 once the
// panel is at 0.
constexpr float kBelow = -800.0f;

// The name label, the best time of the segment ahead, and Prev / Next.
void AddMainPanel(World& world, GameObject& canvas, GameObject& system) {
    auto& panel = world.CreateObject("MainPanel", &canvas);
    panel.transform().setLocalPosition({0.0f, kAbove, 0.0f});
    scenekit::AddPanel(world, panel, "NamePlate", {0.0f, 290.0f}, {480.0f, 150.0f}, kShade);
    scenekit::AddLabel(world, panel, "CheckPointNm", "", {0.0f, 320.0f}, 36.0f);
    scenekit::AddLabel(world, panel, "BestLabel", "BEST", {-130.0f, 260.0f}, 24.0f);
    // The time is five labels set 29 units apart, from -42 to 74, so the colon and dot stay put
    // whatever digits stand between them.
    scenekit::AddLabel(world, panel, "CountLabelMin", "--", {-42.0f, 260.0f}, 36.0f, kTimeColor);
    scenekit::AddLabel(world, panel, "CountColon", ":", {-13.0f, 260.0f}, 36.0f, kTimeColor);
    scenekit::AddLabel(world, panel, "CountLabelSec", "--", {16.0f, 260.0f}, 36.0f, kTimeColor);
    scenekit::AddLabel(world, panel, "CountDot", ".", {45.0f, 260.0f}, 36.0f, kTimeColor);
    scenekit::AddLabel(world, panel, "CountLabelMSec", "--", {74.0f, 260.0f}, 36.0f, kTimeColor);
    // Both step buttons are children of the panel and slide in with it.
    scenekit::AddButton(world, panel, "PrevButton", "<", {-180.0f, 0.0f}, kStepButtonSize, system,
                        "PrevPressed");
    scenekit::AddButton(world, panel, "NextButton", ">", {180.0f, 0.0f}, kStepButtonSize, system,
                        "NextPressed");
}

void AddTryPanels(World& world, GameObject& canvas, GameObject& system) {
    auto& open = world.CreateObject("ButtonPanel", &canvas);
    open.transform().setLocalPosition({0.0f, kBelow, 0.0f});
    // The Button is used without a null check because AddButton has just added it.
    scenekit::AddButton(world, open, "TryButton", "TRY", {0.0f, -260.0f}, kTrySize, system, "TryPressed")
        .GetComponent<engine::Button>()
        ->color = engine::palette::kAccent;

    auto& locked = world.CreateObject("ButtonPanelNot", &canvas);
    locked.transform().setLocalPosition({0.0f, kBelow, 0.0f});
    // The corner radius follows the plate's height: 84 * 0.3 = 25.2.
    scenekit::AddPanel(world, locked, "LockedPlate", {0.0f, -260.0f}, kTrySize, kLockedColor)
        .GetComponent<engine::Panel>()
        ->radius = kTrySize.y * 0.3f;
    scenekit::AddLabel(world, locked, "LockedLabel", "LOCKED", {0.0f, -260.0f}, 30.0f);
}

}  // namespace

void BuildSelectScene(World& world) {
    scenekit::AddKeptManagers(world);
    scenekit::AddMusic(world);
    // Creates the object named "Directional Light" that the lookup below uses without a null
    // check, so the name there must match the one in AddSunlight.
    scenekit::AddSunlight(world);
    // Directional light does not depend on where it stands; it keeps the companion follower of the select
    // camera at its default, still.
    world.Find("Directional Light")->AddComponent<CameraFollowSelectSub>();

    auto& system = world.CreateObject("GameSystem");
    system.AddComponent<SaveScript>();
    auto& select = system.AddComponent<SelectScript>();

    // The ball comes first, so that the preparation finds it within the screen's start, before the cameras
    // take it.
    auto& stage = world.CreateObject("Stage");
    scenekit::AddBallModel(world, stage);
    // No spawner callback is passed, so spawner places become empty objects without launchers.
    scenekit::BuildCourseModel(world, stage, CourseLayout::Load(CourseLayout::DefaultFile()));
    select.stageObject = stage.ref();

    // Behind the ball and above it, looking down the course.
    auto& camera = world.CreateObject("Main Camera");
    // CameraFollowSelect takes its offset from this place when it starts: with the ball at (0,
    // 0.5, 0) that is (0, 4, 7.5). Moving the camera here therefore changes the view for the whole
    // screen.
    camera.transform().setLocalPosition({0.0f, 4.5f, 7.5f});
    camera.transform().setLocalEulerAngles({25.0f, 180.0f, 0.0f});
    camera.AddComponent<engine::Camera>().backgroundColor = kSky;
    scenekit::AddAtmosphere(camera);
    camera.AddComponent<CameraFollowSelect>();
    camera.AddComponent<engine::Interpolated>();
    camera.AddComponent<AspectCamera>();

    GameObject& canvas = engine::Canvas::Create(world);
    scenekit::AddLabel(world, canvas, "progressLabel", "", {0.0f, 0.0f}, 32.0f);
    AddMainPanel(world, canvas, system);
    AddTryPanels(world, canvas, system);
    // It hangs on the canvas itself, so it is in place while the panels still wait. Its top edge
    // at -317 stays 15 below the bottom edge of TRY at -302.
    scenekit::AddButton(world, canvas, "BackButton", "BACK", {-150.0f, -355.0f}, {160.0f, 76.0f}, system,
                        "BackPressed");
}
