/*
 * Runs the title screen as message handlers and a frame check that share one gate, Busy(). A
 * handler that starts a transition sets isStageSelect first, so later presses return at once.
 * Leaving for a scene goes through LoadScene, which loads with activation held back, then through
 * transitionScene, which fades out and lets the load through. Quitting and the store link fade
 * without loading, and their callbacks lower the flag again.
 */
#include "screens/TitleScript.h"

#include <glm/vec3.hpp>

#include "audio/AudioManager.h"
#include "common/Lookup.h"
#include "common/SceneTransition.h"
#include "course/CheckPoint.h"
#include "platform/core/World.h"
#include "platform/fade/ScreenFade.h"
#include "platform/tween/Tweens.h"
#include "screens/StoreLink.h"

using lookup::Required;

namespace {

// Where the camera moves while the title loads the next screen, and how long it takes.
constexpr glm::vec3 kCameraTarget{0.0f, 0.0f, -0.81f};
constexpr float kCameraMoveTime = 5.0f;

}  // namespace

// GotoNextOsusume has no message of its own here; the fade begun by OsusumeButton calls it.
void TitleScript::OnCreate() {
    OnMessage("StartPressed", [this] { StartPressed(); });
    OnMessage("SelectPressed", [this] { SelectPressed(); });
    OnMessage("RankingPressed", [this] { RankingPressed(); });
    OnMessage("OsusumeButton", [this] { OsusumeButton(); });
    OnMessage("GooglePlayButton1", [this] { GooglePlayButton1(); });
    OnMessage("GooglePlayButton2", [this] { GooglePlayButton2(); });
    OnMessage("ExitButton", [this] { ExitButton(); });
}

void TitleScript::OnStart() {
    // An unset ball throws here, before gpgs and adMobManagerScript are filled in.
    rb = engine::RefTo(Required(ball, "TitleScript.ball").GetComponent<engine::RigidBody>());
    gpgs = engine::RefTo(GetComponent<GooglePlayGameService>());
    adMobManagerScript = engine::RefTo(
        lookup::FindRequired(gameObject().world(), "ManagerAdMob").GetComponent<AdMobManager>());
}

void TitleScript::OnFrame() {
    // Comes before the early return, so the sign-in display keeps following IsLogin during a
    // transition too.
    ShowSignIn();
    engine::World& world = gameObject().world();
    // A held key is seen frame after frame; Busy() keeps the frames after the first from
    // restarting the fade while it runs.
    if (!transition::BackKeyHeld(world) || Busy()) return;
    isStageSelect = true;
    AudioManager::Instance().StopBGM(transition::kMusicFade);
    // The callback holds a bare this and a reference to the world, so both must outlive the fade.
    transition::FadeToBlack(world, transition::kBackKeyFade, [this, &world] {
        isStageSelect = false;
        world.Quit();
    });
}

void TitleScript::StartPressed() {
    if (Busy()) return;
    isStageSelect = true;
    // A run from the title always starts at the start position, whatever the stage select chose before.
    CheckPoint::START_CHECK_POINT_ID = 0;
    StartCoroutine(LoadScene("scene_01"));
}

void TitleScript::SelectPressed() {
    if (Busy()) return;
    isStageSelect = true;
    StartCoroutine(LoadScene("scene_select"));
}

void TitleScript::RankingPressed() {
    if (Busy()) return;
    isStageSelect = true;
    StartCoroutine(LoadScene("scene_ranking"));
}

void TitleScript::OsusumeButton() {
    if (Busy()) return;
    isStageSelect = true;
    engine::World& world = gameObject().world();
    transition::FadeToBlack(world, transition::kBackKeyFade, [this, &world] {
        GotoNextOsusume();
        isStageSelect = false;
        // The title stays: the player comes back from the store to a screen that shows.
        world.Service<engine::ScreenFade>().Clear();
    });
}

void TitleScript::GotoNextOsusume() { gameObject().world().OpenURL(StoreLink(publisherName)); }

void TitleScript::GooglePlayButton1() {
    if (Busy()) return;
    // The flag covers just the call itself: the gate opens again as soon as it returns.
    isStageSelect = true;
    Required(gpgs, "TitleScript.gpgs").GooglePlayGamesShowAchievement();
    isStageSelect = false;
}

void TitleScript::GooglePlayButton2() {
    if (Busy()) return;
    isStageSelect = true;
    Required(gpgs, "TitleScript.gpgs").GooglePlayGamesShowLeaderboardAll();
    isStageSelect = false;
}

void TitleScript::ExitButton() {
    if (Busy()) return;
    isStageSelect = true;
    engine::World& world = gameObject().world();
    transition::FadeToBlack(world, transition::kBackKeyFade, [this, &world] {
        world.Quit();
        isStageSelect = false;
    });
}

void TitleScript::ShowSignIn() {
    const bool signedIn = GooglePlayGameService::IsLogin;
    Required(googleButton1, "TitleScript.googleButton1").setActive(signedIn);
    Required(googleButton2, "TitleScript.googleButton2").setActive(signedIn);
    if (testDisplay) testDisplay->text = signedIn ? "ログイン成功" : "ログイン失敗";
}

// Relies on the caller having set isStageSelect. The camera move and the ball's torque are started
// but not awaited, so they play on while the load is polled once a frame.
engine::Routine TitleScript::LoadScene(std::string scene) {
    engine::World& world = gameObject().world();
    AudioManager::Instance().StopBGM(transition::kMusicFade);
    Required(adMobManagerScript, "TitleScript.adMobManagerScript").SetHide();
    engine::Tweens::MoveTo(Required(mainCamera, "TitleScript.mainCamera"), kCameraTarget,
                           engine::TweenSpec{.time = kCameraMoveTime});
    Required(rb, "TitleScript.rb").AddTorque(glm::vec3(0.0f, 1.0f, 0.0f) * ADD_POWER);

    auto async = transition::LoadHeld(world, scene);
    while (!transition::ReportLoad(*async)) co_await engine::EndOfFrame{};
    co_await engine::Seconds{transition::kLoadedWait};
    // The gate stays shut through this handover: transitionScene sets isLeaving with no co_await
    // in between, so no handler runs while both flags are down.
    isStageSelect = false;
    transitionScene(async);
}

void TitleScript::transitionScene(const std::shared_ptr<engine::AsyncLoad>& async) {
    isLeaving = true;
    // The lambda keeps its own shared_ptr, so the load outlives the finished routine until the
    // fade ends and activation is allowed.
    transition::FadeToBlack(gameObject().world(), transition::kPreparedFade,
                            [async] { async->allowSceneActivation = true; });
}
