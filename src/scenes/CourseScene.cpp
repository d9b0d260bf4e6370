#include "scenes/CourseScene.h"

#include "course/CameraFollow.h"
#include "course/CameraFollowSub.h"
#include "course/CheckPoint.h"
#include "course/Countdown.h"
#include "course/GameScript.h"
#include "course/OtherBall.h"
#include "course/OtherBallShot.h"
#include "course/PauseMenu.h"
#include "online/AdMobManager_Interstitial.h"
#include "online/GooglePlayGameService.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Interpolated.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Palette.h"
#include "platform/ui/Panel.h"
#include "scenes/OverlayScreens.h"
#include "scenes/SceneKit.h"

using engine::GameObject;
using engine::World;

namespace {

constexpr float kObstacleRadius = 0.4f;
const glm::vec4 kObstacleColor{0.85f, 0.35f, 0.15f, 1.0f};
const glm::vec4 kTimeColor = engine::palette::kPaper;
const glm::vec4 kBestColor = engine::palette::kAccent;
const glm::vec4 kStopwatchBar{engine::palette::kCard.r, engine::palette::kCard.g, engine::palette::kCard.b,
                              0.72f};
constexpr glm::vec2 kGoalButtonSize{240.0f, 80.0f};
constexpr glm::vec2 kPauseButtonSize{76.0f, 76.0f};
// The stopwatch sits at the foot of the screen: the checkpoint banners come down from the top to world
// heights 0.8 and 0.5 and would hide it there.
constexpr float kStopwatchY = -352.0f;

// Minutes, seconds and hundredths labels with their separators, centred on x, their caption above.
void AddTimeLabels(World& world, GameObject& canvas, const std::string& stem, const std::string& caption,
                   float x, glm::vec4 color) {
    constexpr float y = kStopwatchY;
    constexpr float size = 30.0f;
    scenekit::AddLabel(world, canvas, stem + "Caption", caption, {x, y + 32.0f}, 18.0f, color);
    scenekit::AddLabel(world, canvas, stem + "Min", "00", {x - 60.0f, y}, size, color);
    scenekit::AddLabel(world, canvas, stem + "Colon", ":", {x - 30.0f, y}, size, color);
    scenekit::AddLabel(world, canvas, stem + "Sec", "00", {x, y}, size, color);
    scenekit::AddLabel(world, canvas, stem + "Dot", ".", {x + 30.0f, y}, size, color);
    scenekit::AddLabel(world, canvas, stem + "MSec", "00", {x + 60.0f, y}, size, color);
}

void AddScreen(World& world, GameObject& gameSystem) {
    GameObject& canvas = engine::Canvas::Create(world);
    // A dark bar keeps the digits readable over a bright floor.
    scenekit::AddPanel(world, canvas, "StopwatchBar", {0.0f, kStopwatchY + 12.0f}, {472.0f, 88.0f},
                       kStopwatchBar)
        .GetComponent<engine::Panel>()
        ->radius = 24.0f;
    AddTimeLabels(world, canvas, "CountLabel", "TIME", -140.0f, kTimeColor);
    AddTimeLabels(world, canvas, "BestCountLabel", "BEST", 140.0f, kBestColor);
    // The banners wait above the top edge; their tweens bring them down to world heights 0.8 and 0.5.
    scenekit::AddLabel(world, canvas, "Display", "", {0.0f, 520.0f}, 40.0f);
    scenekit::AddLabel(world, canvas, "Display2", "", {0.0f, 560.0f}, 32.0f, kBestColor);
    scenekit::AddLabel(world, canvas, "startCntLabel", "", {0.0f, 60.0f}, 96.0f);
    scenekit::AddLabel(world, canvas, "progressLabel", "", {0.0f, -240.0f}, 28.0f);

    // Out of view until the goal: the display drops in from above to y 30, the buttons rise to y 0.
    GameObject& goal =
        scenekit::AddLabel(world, canvas, "GoalDisplay", "GOAL!", {0.0f, 900.0f}, 72.0f, kBestColor);
    // The run's total and its mark ride with the display, between it and the buttons.
    scenekit::AddLabel(world, goal, "GoalTotal", "", {0.0f, -60.0f}, 30.0f, kTimeColor);
    scenekit::AddLabel(world, goal, "GoalNewBest", "", {0.0f, -94.0f}, 26.0f, kBestColor);
    GameObject& buttons = world.CreateObject("GoalButtonPanel", &canvas);
    buttons.transform().setLocalPosition({0.0f, -900.0f, 0.0f});
    scenekit::AddButton(world, buttons, "TitleButton", "TITLE", {0.0f, -120.0f}, kGoalButtonSize, gameSystem,
                        "TitlePressed");
    scenekit::AddButton(world, buttons, "RankingButton", "RANKING", {0.0f, -210.0f}, kGoalButtonSize,
                        gameSystem, "RankingPressed");
}

// The pause button between the two times, in the bar the eye goes to for the time and clear of the banners
// that come down from the top; the pause menu over everything but the options screen.
void AddPauseMenu(World& world, GameObject& gameSystem) {
    GameObject& canvas = *world.Find("Canvas");
    GameObject& control = world.CreateObject("PauseMenu");
    auto& menu = control.AddComponent<PauseMenu>();
    GameObject& button = scenekit::AddButton(world, canvas, "PauseButton", "II", {0.0f, kStopwatchY + 10.0f},
                                             kPauseButtonSize, control, "PausePressed");
    // A itself jumps on the course.
    button.GetComponent<engine::Button>()->padFocusable = false;
    button.GetComponent<engine::Button>()->icon = engine::ButtonIcon::Pause;
    menu.pauseButton = button.ref();
    GameObject& panel = scenekit::AddPanel(world, canvas, "PausePanel", {0.0f, -10.0f}, {360.0f, 480.0f},
                                           engine::palette::kCard);
    panel.GetComponent<engine::Panel>()->modal = true;
    panel.GetComponent<engine::Panel>()->radius = 28.0f;
    scenekit::AddLabel(world, panel, "PauseLabel", "ポーズ", {0.0f, 180.0f}, 44.0f);
    struct Entry {
        const char* object;
        const char* text;
        const char* message;
    };
    const Entry entries[] = {{"ContinueButton", "CONTINUE", "ContinuePressed"},
                             {"RetryButton", "RETRY", "RetryPressed"},
                             {"PauseOptionsButton", "OPTIONS", "PauseOptionsPressed"},
                             {"PauseTitleButton", "TITLE", "PauseTitlePressed"}};
    float y = 90.0f;
    for (const Entry& entry : entries) {
        scenekit::AddButton(world, panel, entry.object, entry.text, {0.0f, y}, {260.0f, 76.0f}, control,
                            entry.message);
        y -= 86.0f;
    }
    panel.transform().Find("ContinueButton")->gameObject().GetComponent<engine::Button>()->color =
        engine::palette::kAccent;
    panel.setActive(false);
    menu.panel = panel.ref();
    menu.options = overlays::AddOptionsMenu(world, canvas).ref();
    menu.gameSystem = gameSystem.ref();
    if (GameObject* ball = world.Find("Ball")) menu.ball = ball->ref();
}

// A spawner's template: kept out of the course and inactive, so that only its copies roll.
GameObject& AddObstacleTemplate(World& world) {
    GameObject& ball = world.CreateObject("OtherBall");
    ball.AddComponent<engine::MeshFilter>(engine::Mesh::Sphere(kObstacleRadius));
    ball.AddComponent<engine::MeshRenderer>(kObstacleColor, engine::SurfacePattern::Ball);
    ball.AddComponent<engine::SphereCollider>().setRadius(kObstacleRadius);
    ball.AddComponent<engine::RigidBody>();
    ball.AddComponent<OtherBall>();
    ball.AddComponent<engine::Interpolated>();
    ball.setActive(false);
    return ball;
}

void AddCamera(World& world) {
    GameObject& camera = world.CreateObject("Main Camera");
    // Read as the place relative to the ball: behind it (+z) and above, looking back along -z and down.
    camera.transform().setLocalPosition({0.0f, 4.0f, 7.5f});
    camera.transform().setLocalEulerAngles({22.0f, 180.0f, 0.0f});
    camera.AddComponent<engine::Camera>();
    scenekit::AddAtmosphere(camera);
    camera.AddComponent<CameraFollow>();
    camera.AddComponent<engine::Interpolated>();
}

}  // namespace

void BuildCourseScene(World& world, const CourseLayout& layout) {
    scenekit::AddKeptManagers(world);
    scenekit::AddMusic(world);

    // Made first so that its preparation has given the ball its store before the checkpoints start.
    GameObject& gameSystem = world.CreateObject("GameSystem");
    auto& director = gameSystem.AddComponent<GameScript>();
    gameSystem.AddComponent<Countdown>();
    gameSystem.AddComponent<GooglePlayGameService>();
    world.CreateObject("ManagerAdMob_Interstitial").AddComponent<AdMobManager_Interstitial>().isTEST = true;

    AddScreen(world, gameSystem);
    GameObject& obstacle = AddObstacleTemplate(world);

    GameObject& stage = world.CreateObject("stageObject");
    director.stageObject = stage.ref();
    scenekit::AddBallModel(world, stage);
    scenekit::BuildCourseModel(world, stage, layout, [&](const CoursePiece& piece, GameObject& spawner) {
        auto& shot = spawner.AddComponent<OtherBallShot>();
        shot.bullet = obstacle.ref();
        shot.time = piece.obstaclePeriod;
    });
    for (engine::Transform* child : stage.transform().children()) {
        if (child->gameObject().name().rfind(CheckPoint::GOAL_NAME, 0) != 0) continue;
        if (engine::Transform* pad = child->Find("CheckPoint")) pad->gameObject().AddComponent<CheckPoint>();
    }

    AddPauseMenu(world, gameSystem);
    AddCamera(world);
    // The light keeps its place: a follower without smoothing.
    scenekit::AddSunlight(world).AddComponent<CameraFollowSub>();
}

void BuildCourseScene(World& world) {
    BuildCourseScene(world, CourseLayout::Load(CourseLayout::DefaultFile()));
}
