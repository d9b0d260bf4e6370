/*
 * Turns a contact with the ball into progress along the course. OnStart caches the banners, labels
 * and services; OnContactBegin then sends a touch to PassInOrder when this pad comes right after
 * PATH_CHECK_POINT_ID, which times, stores and announces the segment, and otherwise to
 * TouchOutOfOrder, which moves the run here without a time. PATH_CHECK_POINT_ID is static, so a
 * touch on one pad decides which pad counts as next for the others. The time has to be read before
 * the stopwatch is reset, because its read-outs come from the labels that the reset rewrites.
 */
#include "course/CheckPoint.h"

#include <exception>
#include <stdexcept>

#include "audio/AudioManager.h"
#include "common/CheckPointName.h"
#include "common/FailureLog.h"
#include "common/Lookup.h"
#include "common/Slide.h"
#include "common/TimeLabels.h"
#include "course/Countdown.h"
#include "course/GameScript.h"
#include "course/TouchListener.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "progress/SaveScript.h"

using engine::GameObject;
using engine::Ref;
using engine::World;
using lookup::FindLabel;

int32_t CheckPoint::START_CHECK_POINT_ID = 0;
int32_t CheckPoint::PATH_CHECK_POINT_ID = 0;
const std::string CheckPoint::GOAL_NAME = "CheckPoint_";

namespace {

engine::TextLabel& BannerLabel(const Ref<GameObject>& banner) { return lookup::LabelOf(banner, "banner"); }

// Takes the banner of that name, blank, at the place it starts from.
void RememberBanner(World& world, const std::string& name, Ref<GameObject>& banner,
                    glm::vec3& startPosition) {
    GameObject& object = lookup::FindRequired(world, name);
    banner = object.ref();
    BannerLabel(banner).text = "";
    startPosition = object.transform().position();
}

}  // namespace

// The message names must match those PassInOrder gives to SlideIn, or a banner would stay where
// its slide ended.
void CheckPoint::OnCreate() {
    OnMessage("AnimationEnd", [this] { AnimationEnd(); });
    OnMessage("AnimationEnd2", [this] { AnimationEnd2(); });
}

void CheckPoint::OnStart() {
    World& world = gameObject().world();
    if (GameObject* ads = world.Find("ManagerAdMob_Interstitial")) {
        script = engine::RefTo(ads->GetComponent<AdMobManager_Interstitial>());
        SaveScript::instance().SetCurrentCheckPoint(Number());
    }
    // Each banner has its own try, so a missing "Display" still lets "Display2" be found. A
    // failure here is only logged, while a missing "GameSystem" below ends OnStart with an
    // exception.
    try {
        RememberBanner(world, "Display", display, displayPosBk);
    } catch (const std::exception&) {
        LogFailure("CheckPoint.OnStart");
    }
    try {
        RememberBanner(world, "Display2", display2, displayPosBk2);
    } catch (const std::exception&) {
        LogFailure("CheckPoint.OnStart");
    }
    GameObject& system = lookup::FindRequired(world, "GameSystem");
    gameSystem = system.ref();
    gpgs = engine::RefTo(system.GetComponent<GooglePlayGameService>());
    try {
        bestCountLabelMin = FindLabel(world, "BestCountLabelMin");
        bestCountLabelSec = FindLabel(world, "BestCountLabelSec");
        bestCountLabelMSec = FindLabel(world, "BestCountLabelMSec");
    } catch (const std::exception&) {
        // The course run fills these labels too and reports their absence.
    }
}

void CheckPoint::OnContactBegin(const engine::Collision& collision) {
    // Contacts during the preparation and the "3, 2, 1, GO" count are dropped, so a ball that
    // rests on a pad before play opens passes nothing.
    if (!GameScript::isStartCountDownFinish || !collision.gameObject ||
        collision.gameObject->name() != "Ball")
        return;
    int32_t n = Number();
    std::string checkPointName = ParentName();
    if (script) {
        SaveScript& save = SaveScript::instance();
        int32_t current = save.GetCurrentCheckPoint();
        // A stored -1 means no ad for this touch, though the number is still written. With 3
        // stored, touching 4 asks for the ad and writes 4; touching 4 again does neither.
        if (current != -1 && n != current) script->SetInterstitial();
        // The ball touches the same checkpoint again and again; only a change is a write.
        if (n != current) save.SetCurrentCheckPoint(n);
    }
    engine::Log::Info("通過チェックポイントID=>[" + std::to_string(PATH_CHECK_POINT_ID) +
                      "] チェックポイントID[" + std::to_string(n) + "]");
    // With the path at 4, only pad 5 is in order. Touching 5 moves the path to 5, so a second
    // touch of 5 no longer equals 6 and goes the other way, as does a jump to 7.
    if (n == PATH_CHECK_POINT_ID + 1) {
        PassInOrder(n, checkPointName, *collision.gameObject);
    } else {
        TouchOutOfOrder(n, checkPointName);
    }
}

int32_t CheckPoint::Number() const { return CheckPointNumber(ParentName()); }

const std::string& CheckPoint::ParentName() const {
    engine::Transform* parent = transform().parent();
    if (!parent) throw std::runtime_error("checkpoint " + name() + " has no parent");
    return parent->gameObject().name();
}

void CheckPoint::PassInOrder(int32_t n, const std::string& checkPointName, GameObject& ball) {
    AudioManager::Instance().PlaySE("checkPoint");
    // Looked up before the path moves, so a missing service leaves PATH_CHECK_POINT_ID as it was
    // and no time is stored.
    GooglePlayGameService& client = lookup::Required(gpgs, "GooglePlayGameService on GameSystem");
    client.GooglePlayGamesSetAchievement(n);
    PATH_CHECK_POINT_ID = n;
    Countdown& countdown = Countdown::Of(gameSystem);
    std::string time = countdown.GetMinSecMSec();
    engine::Log::Info("名称[" + checkPointName + "] TIME[" + time + "]");
    SaveScript& save = SaveScript::instance();
    bool isNewRecord = save.SetCheckPoint(checkPointName, time);
    // The ball's TouchListener is optional here: without one the pass is still stored and shown.
    if (auto* run = ball.GetComponent<TouchListener>()) run->TakeSegment(n, time);
    // The labels have not changed since the text was read, so this is the same time.
    client.GooglePlayGamesSetLeaderboard(n, countdown.GetMinSecMSecLong());

    // True only for the parent name "CheckPoint_26", the last pad.
    bool isGoal = checkPointName == GOAL_NAME + std::to_string(NUMBER);
    if (!isGoal) {
        // The goal's stopwatch and labels belong to the ball's goal sequence.
        countdown.Reset();
        try {
            // The segment that now begins ends at the next pad, so after passing 4 the best time
            // on show is that of 5. A text that cannot be split is ignored, and labels already
            // filled keep their new text.
            ShowTimeText(save.GetCheckPointTime(n + 1), bestCountLabelMin, bestCountLabelSec,
                         bestCountLabelMSec);
        } catch (const std::exception&) {
        }
    }
    try {
        // The record is stored by now, so a failure to write the banners costs only the display.
        BannerLabel(display).text = isGoal ? "GOAL" : CheckPointCaption(checkPointName);
        BannerLabel(display2).text = isNewRecord ? "new record!" : "";
    } catch (const std::exception&) {
        LogFailure("CheckPoint.OnContactBegin");
    }
    // Each banner slides down to a world height, then this checkpoint puts it back.
    SlideIn(display, "banner", {0.8f, false, 3.0f, 0.0f, "AnimationEnd"}, gameObject());
    SlideIn(display2, "banner", {0.5f, false, 2.85f, 0.15f, "AnimationEnd2"}, gameObject());
}

// Skipping ahead, going back and touching the current pad again all end here. The run goes on from
// this pad with the stopwatch at zero, so the next pad in order times just the stretch from here.
void CheckPoint::TouchOutOfOrder(int32_t n, const std::string& checkPointName) {
    SaveScript& save = SaveScript::instance();
    // Reached, but without a time: only a pass in order times a segment.
    if (!save.IsCheckPoint(n)) save.SetCheckPoint(checkPointName);
    PATH_CHECK_POINT_ID = n;
    Countdown::Of(gameSystem).Reset();
}

// Blanks the banner and returns it to the place remembered in OnStart, so that the next slide
// starts from there and not from where this one ended.
void CheckPoint::AnimationEnd() {
    BannerLabel(display).text = "";
    display->transform().setPosition(displayPosBk);
}

void CheckPoint::AnimationEnd2() {
    BannerLabel(display2).text = "";
    display2->transform().setPosition(displayPosBk2);
}
