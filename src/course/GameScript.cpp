/*
 * Runs the course scene from loading to open play. OnStart launches assing, which prepares the
 * objects over many frames while the progress text counts them; when it is done, callBack starts
 * StartCountdown and releases the stopwatch. isStartCountDownFinish is the gate the stopwatch and
 * the checkpoints wait for: OnCreate closes it and the end of the countdown opens it. Leaving the
 * scene goes through isStageSelect, which the two buttons and the back key share.
 */
#include "course/GameScript.h"

#include <exception>
#include <stdexcept>

#include "audio/AudioManager.h"
#include "common/LoadingText.h"
#include "common/Lookup.h"
#include "common/SceneTransition.h"
#include "course/Countdown.h"
#include "course/CoursePreparation.h"
#include "course/GetAllChildren.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/World.h"
#include "platform/physics/RigidBody.h"

using engine::FormatNumber;
using engine::GameObject;
using engine::Log;
using engine::World;

bool GameScript::isStartCountDownFinish = false;

engine::Transform* GameScript::getTarget() const { return target ? &target->transform() : nullptr; }

void GameScript::OnCreate() {
    // The last visit left play open; nothing of play may run while this course prepares.
    isStartCountDownFinish = false;
    OnMessage(kTitlePressed, [this] { TitlePressed(); });
    OnMessage(kRankingPressed, [this] { RankingPressed(); });
}

void GameScript::OnStart() {
    World& world = gameObject().world();
    // May stay empty here; the lack of it shows up in ProgressText, which throws at the first use.
    if (GameObject* label = world.Find("progressLabel")) progressLabel = label->ref();
    startCountdownLabel = lookup::FindLabel(world, "startCntLabel");
    lookup::Required(startCountdownLabel, "startCntLabel").text = "";
    Log::Info("START");
    StartCoroutine(assing(stageObject));
    Log::Info("END");
}

void GameScript::OnFrame() {
    World& world = gameObject().world();
    // Held, not pressed: every frame of a long press asks for the fade again, so it runs from the last one.
    if (!transition::BackKeyHeld(world)) return;
    // Set so that the menu buttons do nothing once the back key has begun the way out. The key
    // itself does not test it.
    isStageSelect = true;
    transition::FadeAndLoad(world, isStageSelect, transition::kBackKeyFade, "scene_title");
}

engine::Routine GameScript::assing(engine::Ref<engine::GameObject> gameobj) {
    if (!gameobj) throw std::runtime_error("GameScript has no stageObject");
    // References and not plain pointers, because the loop below spans many frames and an object
    // may go in between; each one is tested before use.
    std::vector<engine::Ref<GameObject>> objects;
    for (GameObject* o : GetAllChildren::GetAll(*gameobj)) objects.push_back(o->ref());
    const int total = static_cast<int>(objects.size());
    ProgressText().text = LoadingText(std::to_string(0), std::to_string(total));

    engine::Ref<engine::RigidBody> ballBody;
    int count = 0;
    // One object per sixtieth of a second of game time, so that slow frames do not stretch the preparation:
    // a frame that lasted three sixtieths prepares three.
    constexpr float kObjectTime = 1.0f / 60.0f;
    // Game time still to be spent on objects. The first object takes it to -1/60, so the loop
    // waits; a frame of 3/60 then brings it to 2/60, enough for two more objects before the next
    // wait, and from then on such frames prepare three each.
    float credit = 0.0f;
    for (const auto& ref : objects) {
        if (!ref) throw std::runtime_error("an object of the course went during its preparation");
        GameObject& o = *ref;
        ++count;
        ProgressText().text = LoadingText(FormatNumber(count, "00"), FormatNumber(total, "00"));
        Log::Info(":" + o.name());
        if (engine::RigidBody* body = coursepreparation::Prepare(o)) {
            ballBody = engine::RefTo(body);
            // The ball hangs until every piece of the course has its collider.
            body->setUseGravity(false);
            target = o.ref();
        }
        credit -= kObjectTime;
        // Half an object's time and not zero, so that a tiny surplus from rounding or uneven
        // frames does not squeeze a second object into a frame. The surplus is carried on and
        // counts once it has grown.
        if (credit < kObjectTime * 0.5f) {
            co_await engine::NextFrame{};
            credit += gameObject().world().deltaTime();
        }
    }
    // Reached only after the last object, so the ball starts to fall onto a complete course.
    // Without a "Ball" among the objects the reference is empty and the countdown starts all the
    // same.
    if (ballBody) ballBody->setUseGravity(true);
    callBack();
}

void GameScript::callBack() {
    Log::Info(":処理終了:");
    ProgressText().text = "";
    StartCoroutine(StartCountdown());
    Countdown* countdown = GetComponent<Countdown>();
    if (!countdown) throw std::runtime_error("no Countdown on GameSystem");
    // Only lifts the pause. Countdown::OnFrame also waits for isStartCountDownFinish, so the time
    // stays at zero through the four seconds of the start count.
    countdown->ReStart();
}

engine::Routine GameScript::StartCountdown() {
    isStartCountDownFinish = false;
    engine::TextLabel& label = lookup::Required(startCountdownLabel, "startCntLabel");
    label.gameObject().setActive(true);
    label.text = "3";
    co_await engine::Seconds{1.0f};
    // Fetched anew after each wait, since the label may have gone during that second.
    lookup::Required(startCountdownLabel, "startCntLabel").text = "2";
    co_await engine::Seconds{1.0f};
    lookup::Required(startCountdownLabel, "startCntLabel").text = "1";
    co_await engine::Seconds{1.0f};
    lookup::Required(startCountdownLabel, "startCntLabel").text = "GO";
    co_await engine::Seconds{1.0f};
    try {
        lookup::Required(startCountdownLabel, "startCntLabel").text = "";
        startCountdownLabel->gameObject().setActive(false);
    } catch (const std::exception&) {
        // Play opens even when the label has gone.
    }
    isStartCountDownFinish = true;
}

void GameScript::TitlePressed() {
    // The first press wins: a second press, or one after the back key, starts no other transition.
    if (isStageSelect) return;
    isStageSelect = true;
    transition::FadeAndLoad(gameObject().world(), isStageSelect, transition::kBackButtonFade, "scene_title");
}

void GameScript::RankingPressed() {
    if (isStageSelect) return;
    isStageSelect = true;
    transition::FadeAndLoad(gameObject().world(), isStageSelect, transition::kBackButtonFade,
                            "scene_ranking");
}

// Looks up the label component at each call, so it throws as soon as the object is gone, even
// midway through the preparation.
engine::TextLabel& GameScript::ProgressText() const {
    engine::TextLabel* label = progressLabel ? progressLabel->GetComponent<engine::TextLabel>() : nullptr;
    if (!label) throw std::runtime_error("no progressLabel with a text label");
    return *label;
}
