#include "screens/SelectScript.h"

#include <exception>
#include <stdexcept>

#include "audio/AudioManager.h"
#include "common/CheckPointName.h"
#include "common/CheckPointPad.h"
#include "common/FailureLog.h"
#include "common/LoadingText.h"
#include "common/Lookup.h"
#include "common/SceneTransition.h"
#include "common/TimeLabels.h"
#include "course/CheckPoint.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "progress/SaveScript.h"
#include "screens/ModelPreparation.h"

using engine::FormatNumber;
using engine::GameObject;
using engine::Log;
using lookup::FindRef;
using lookup::LabelOf;
using lookup::Required;

namespace {

// Positions 0 (the start) to 25: every checkpoint but the goal.
constexpr int32_t kPositions = CheckPoint::NUMBER;
// The ball stands this much above the pad of its position.
constexpr float kBallHeight = 0.5f;

}  // namespace

engine::Transform* SelectScript::getTarget() const { return target ? &target->transform() : nullptr; }

void SelectScript::OnCreate() {
    OnMessage("PrevPressed", [this] { PrevPressed(); });
    OnMessage("NextPressed", [this] { NextPressed(); });
    OnMessage("TryPressed", [this] { TryPressed(); });
    OnMessage("BackPressed", [this] { BackPressed(); });
    OnMessage("AnimationEnd", [this] { AnimationEnd(); });
}

void SelectScript::OnStart() {
    progressLabel = FindRef(gameObject().world(), "progressLabel");
    Log::Info("START");
    StartCoroutine(assing(stageObject));
    Log::Info("END");
}

void SelectScript::OnFrame() {
    engine::World& world = gameObject().world();
    // Held, not pressed, and whatever else is under way: every frame of a long press asks for the fade again.
    if (!transition::BackKeyHeld(world)) return;
    isBackKey = true;
    isStageSelect = true;
    transition::FadeAndLoad(world, isStageSelect, transition::kBackKeyFade, "scene_title");
}

engine::Routine SelectScript::assing(engine::Ref<GameObject> gameobj) {
    const auto lists = ModelObjects(Required(gameobj, "SelectScript.stageObject"));
    const int total = static_cast<int>(lists.size());
    LabelOf(progressLabel, "progressLabel").text = LoadingText(std::to_string(0), std::to_string(total));
    int count = 0;
    for (const auto& ref : lists) {
        GameObject& o = Required(ref, "an object of the course model");
        Log::Info(":" + o.name());
        ++count;
        LabelOf(progressLabel, "progressLabel").text =
            LoadingText(FormatNumber(count, "00"), FormatNumber(total, "00"));
        if (PrepareModelObject(o)) target = ref;
        co_await engine::NextFrame{};
    }
    callBack();
}

void SelectScript::callBack() {
    engine::World& world = gameObject().world();
    Log::Info(":処理終了:");
    LabelOf(progressLabel, "progressLabel").text = "";
    display = FindRef(world, "CheckPointNm");
    countLabelMin = FindRef(world, "CountLabelMin");
    countLabelSec = FindRef(world, "CountLabelSec");
    countLabelMSec = FindRef(world, "CountLabelMSec");
    mainButton = FindRef(world, "MainPanel");
    tryButton = FindRef(world, "ButtonPanel");
    tryButtonNot = FindRef(world, "ButtonPanelNot");
    tryButtonPosBk = Required(tryButton, "ButtonPanel").transform().position();
    tryButtonPosNotBk = Required(tryButtonNot, "ButtonPanelNot").transform().position();

    ShowTime(index);
    LabelOf(display, "CheckPointNm").text = "START POSITION";
    CheckPoint::START_CHECK_POINT_ID = index;
    SlideIn(Open(CheckPoint::START_CHECK_POINT_ID) ? *tryButton : *tryButtonNot);
    SlideIn(Required(mainButton, "MainPanel"));
}

void SelectScript::PrevPressed() { Step(-1, "【戻る】:["); }

void SelectScript::NextPressed() { Step(+1, "【次へ】:["); }

void SelectScript::Step(int step, const char* logTag) {
    // Nothing to show before the preparation has found the ball and the screen's objects; and once the
    // screen is being left, the course starts where it was shown when Try was pressed.
    if (!target || !mainButton || Busy()) return;
    Required(tryButton, "ButtonPanel").transform().setPosition(tryButtonPosBk);
    Required(tryButtonNot, "ButtonPanelNot").transform().setPosition(tryButtonPosNotBk);

    index = (index + step + kPositions) % kPositions;
    const std::string name = CheckPoint::GOAL_NAME + std::to_string(index);
    CheckPoint::START_CHECK_POINT_ID = index;
    LabelOf(display, "CheckPointNm").text = index == 0 ? "START POSITION" : CheckPointCaption(name);
    Log::Info(logTag + name + "]");

    glm::vec3 place(0.0f);
    if (GameObject* position = gameObject().world().Find(name)) place = AbovePad(*position, kBallHeight);
    target->transform().setPosition(place);

    ShowTime(index);
    SlideIn(Open(CheckPoint::START_CHECK_POINT_ID) ? *tryButton : *tryButtonNot);
}

void SelectScript::ShowTime(int32_t position) {
    try {
        // The stopwatch restarts at every checkpoint: the next checkpoint's time is that of the segment
        // ahead.
        ShowTimeText(SaveScript::instance().GetCheckPointTime(position + 1), lookup::LabelRef(countLabelMin),
                     lookup::LabelRef(countLabelSec), lookup::LabelRef(countLabelMSec));
    } catch (const std::exception&) {
        LogFailure("SelectScript.ShowTime");
    }
}

void SelectScript::SlideIn(GameObject& panel) {
    engine::TweenSpec move;
    move.y = 0.0f;
    move.time = TRY_BUTTOM_TIME;
    move.onComplete = "AnimationEnd";
    move.target = gameObject().ref();
    engine::Tweens::MoveTo(panel, move);
}

bool SelectScript::Open(int32_t position) {
    return position == 0 || SaveScript::instance().IsCheckPoint(position);
}

void SelectScript::AnimationEnd() {
    // A quick Prev or Next may leave the try panel's tween running into a locked position.
    if (!Open(CheckPoint::START_CHECK_POINT_ID)) {
        Required(tryButton, "ButtonPanel").transform().setPosition(tryButtonPosBk);
    }
}

void SelectScript::TryPressed() {
    if (Busy()) return;
    isStageSelect = true;
    StartCoroutine(LoadScene("scene_01"));
}

void SelectScript::BackPressed() {
    if (Busy()) return;
    transitionScene();
}

engine::Routine SelectScript::LoadScene(std::string scene) {
    AudioManager::Instance().StopBGM(transition::kMusicFade);
    auto async = transition::LoadHeld(gameObject().world(), scene);
    while (!transition::ReportLoad(*async)) co_await engine::EndOfFrame{};
    co_await engine::Seconds{transition::kLoadedWait};
    // The back key came since: its fade leads to the title, whose load ends this one with the old scene.
    if (isBackKey) co_return;
    isStageSelect = false;
    transitionScene(async);
}

void SelectScript::transitionScene(const std::shared_ptr<engine::AsyncLoad>& async) {
    isLeaving = true;
    transition::FadeToBlack(gameObject().world(), transition::kPreparedFade,
                            [async] { async->allowSceneActivation = true; });
}

void SelectScript::transitionScene() {
    isStageSelect = true;
    transition::FadeAndLoad(gameObject().world(), isStageSelect, transition::kBackButtonFade, "scene_title");
}
