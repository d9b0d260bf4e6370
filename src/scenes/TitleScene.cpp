#include "scenes/TitleScene.h"

#include "display/AspectCamera.h"
#include "online/AdMobManager.h"
#include "online/GooglePlayGameService.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Atmosphere.h"
#include "platform/render/Camera.h"
#include "platform/render/Interpolated.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Palette.h"
#include "platform/ui/TextLabel.h"
#include "scenes/OverlayScreens.h"
#include "scenes/SceneKit.h"
#include "screens/TitleScript.h"
#include "screens/TitleTouchListener.h"

using engine::GameObject;
using engine::World;

namespace {

const glm::vec4 kSky{0.10f, 0.16f, 0.30f, 1.0f};
const glm::vec4 kBallColor{0.20f, 0.55f, 0.95f, 1.0f};
// Every button is at least 76 design pixels high: 44 CSS pixels on the smallest phone screen (320 × 480).
constexpr glm::vec2 kStartButtonSize{300.0f, 84.0f};
constexpr glm::vec2 kButtonSize{184.0f, 76.0f};
constexpr glm::vec2 kCornerButtonSize{76.0f, 76.0f};

// Below and in front of the ball, so that the ball stands above the buttons; the move when leaving ends level
// with it, close to its surface.
GameObject& AddCamera(World& world) {
    auto& object = world.CreateObject("Main Camera");
    object.transform().setLocalPosition({0.0f, -0.88f, -3.5f});
    auto& camera = object.AddComponent<engine::Camera>();
    camera.backgroundColor = kSky;
    // A night sky, lighter towards a horizon a little below the ball.
    auto& air = object.AddComponent<engine::Atmosphere>();
    air.zenithColor = {0.04f, 0.07f, 0.16f};
    air.horizonColor = {0.22f, 0.34f, 0.56f};
    object.AddComponent<AspectCamera>();
    return object;
}

// From above the camera's shoulder, onto the side of the ball that the camera sees.
void AddLight(World& world) {
    auto& light = world.CreateObject("Directional Light");
    light.transform().setLocalEulerAngles({40.0f, 20.0f, 0.0f});
    light.AddComponent<engine::Light>();
}

// It floats where it is and only spins; the bands on its surface show the spin.
GameObject& AddBall(World& world) {
    auto& ball = world.CreateObject("Ball");
    ball.AddComponent<engine::MeshFilter>(engine::Mesh::Sphere(0.5f));
    ball.AddComponent<engine::MeshRenderer>(kBallColor, engine::SurfacePattern::Ball);
    ball.AddComponent<engine::SphereCollider>();
    ball.AddComponent<engine::RigidBody>().setUseGravity(false);
    ball.AddComponent<engine::Interpolated>();
    ball.AddComponent<TitleTouchListener>();
    return ball;
}

}  // namespace

void BuildTitleScene(World& world) {
    scenekit::AddKeptManagers(world);
    scenekit::AddMusic(world);
    AddLight(world);
    GameObject& camera = AddCamera(world);
    GameObject& ball = AddBall(world);

    auto& ads = world.CreateObject("ManagerAdMob").AddComponent<AdMobManager>();
    ads.isTEST = true;
    ads.gravity = engine::BannerPosition::Top;

    auto& system = world.CreateObject("TitleSystem");
    system.AddComponent<GooglePlayGameService>().AutoSignIn = true;
    auto& title = system.AddComponent<TitleScript>();
    title.mainCamera = camera.ref();
    title.ball = ball.ref();
    title.publisherName = "Flickball Team";

    GameObject& canvas = engine::Canvas::Create(world);
    scenekit::AddLabel(world, canvas, "TitleLabel", "FLICK BALL", {0.0f, 315.0f}, 64.0f);
    auto& signIn =
        scenekit::AddLabel(world, canvas, "TestDisplay", "", {0.0f, 40.0f}, 24.0f, engine::palette::kMuted);
    title.testDisplay = engine::RefTo(signIn.GetComponent<engine::TextLabel>());

    auto& achievements = scenekit::AddButton(world, canvas, "GooglePlayButton1", "ACHIEVEMENTS",
                                             {-100.0f, -20.0f}, kButtonSize, system, "GooglePlayButton1");
    auto& leaderboards = scenekit::AddButton(world, canvas, "GooglePlayButton2", "LEADERBOARDS",
                                             {100.0f, -20.0f}, kButtonSize, system, "GooglePlayButton2");
    for (GameObject* button : {&achievements, &leaderboards}) {
        button->GetComponent<engine::Button>()->color = engine::palette::kCalm;
        button->GetComponent<engine::Button>()->fontSize = 22.0f;
    }
    title.googleButton1 = achievements.ref();
    title.googleButton2 = leaderboards.ref();

    // Start alone and in the accent, the others in pairs below it.
    struct Entry {
        const char* object;
        const char* text;
        const char* handler;
        glm::vec2 at;
    };
    const Entry entries[] = {
        {"SelectButton", "STAGE SELECT", "SelectPressed", {-100.0f, -200.0f}},
        {"RankingButton", "RECORDS", "RankingPressed", {100.0f, -200.0f}},
        {"OsusumeButton", "MORE GAMES", "OsusumeButton", {-100.0f, -284.0f}},
        {"ExitButton", "EXIT", "ExitButton", {100.0f, -284.0f}},
    };
    auto& start = scenekit::AddButton(world, canvas, "StartButton", "START", {0.0f, -112.0f},
                                      kStartButtonSize, system, "StartPressed");
    start.GetComponent<engine::Button>()->color = engine::palette::kAccent;
    start.GetComponent<engine::Button>()->fontSize = 34.0f;
    for (const Entry& entry : entries) {
        scenekit::AddButton(world, canvas, entry.object, entry.text, entry.at, kButtonSize, system,
                            entry.handler)
            .GetComponent<engine::Button>()
            ->fontSize = 24.0f;
    }

    // In the top corners, clear of the ball and of the banner above the title.
    auto& optionsButton = scenekit::AddButton(world, canvas, "OptionsButton", "OPTIONS", {-199.0f, 357.0f},
                                              kCornerButtonSize, canvas, "OptionsPressed");
    auto& helpButton = scenekit::AddButton(world, canvas, "HelpButton", "HELP", {199.0f, 357.0f},
                                           kCornerButtonSize, canvas, "HelpPressed");
    optionsButton.GetComponent<engine::Button>()->icon = engine::ButtonIcon::Options;
    helpButton.GetComponent<engine::Button>()->icon = engine::ButtonIcon::Help;
    // Made last, so that they open over everything else.
    optionsButton.GetComponent<engine::Button>()->target = overlays::AddOptionsMenu(world, canvas).ref();
    helpButton.GetComponent<engine::Button>()->target = overlays::AddHelpCard(world, canvas).ref();
}
