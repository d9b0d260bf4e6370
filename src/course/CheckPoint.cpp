#include "course/CheckPoint.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "audio/AudioManager.h"
#include "course/Countdown.h"
#include "course/CourseLabels.h"
#include "course/GameScript.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/Tweens.h"
#include "progress/ParseDecimal.h"
#include "progress/SaveScript.h"

using courselabels::FindLabel;
using courselabels::Label;
using courselabels::LogFailure;
using engine::GameObject;
using engine::Ref;
using engine::World;

int32_t CheckPoint::START_CHECK_POINT_ID = 0;
int32_t CheckPoint::PATH_CHECK_POINT_ID = 0;
const std::string CheckPoint::GOAL_NAME = "CheckPoint_";

namespace {

engine::TextLabel& BannerLabel(const Ref<GameObject>& banner) {
    if (!banner) throw std::runtime_error("banner missing");
    return Label(engine::RefTo(banner->GetComponent<engine::TextLabel>()));
}

// Takes the banner of that name, blank, at the place it starts from.
void RememberBanner(const std::string& name, Ref<GameObject>& banner, glm::vec3& startPosition) {
    GameObject* object = World::Current().Find(name);
    if (!object) throw std::runtime_error("no object named " + name);
    banner = object->ref();
    BannerLabel(banner).text = "";
    startPosition = object->transform().position();
}

// Slides a banner to a world height, then has this checkpoint put it back.
void SlideBanner(const Ref<GameObject>& banner, float height, float time, float delay,
                 const std::string& done, GameObject& checkpoint) {
    if (!banner) throw std::runtime_error("banner missing");
    engine::TweenSpec move;
    move.y = height;
    move.time = time;
    move.delay = delay;
    move.onComplete = done;
    move.target = checkpoint.ref();
    engine::Tweens::MoveTo(*banner, move);
}

}  // namespace

int32_t CheckPoint::NumberOf(const std::string& checkPointName) {
    size_t start = checkPointName.find('_');
    if (start == std::string::npos) throw std::invalid_argument("'" + checkPointName + "' has no number");
    size_t end = checkPointName.find('_', start + 1);
    return ParseInt32(std::string_view(checkPointName).substr(start + 1, end - start - 1));
}

void CheckPoint::OnCreate() {
    OnMessage("AnimationEnd", [this] { AnimationEnd(); });
    OnMessage("AnimationEnd2", [this] { AnimationEnd2(); });
}

void CheckPoint::OnStart() {
    World& world = World::Current();
    if (GameObject* ads = world.Find("ManagerAdMob_Interstitial")) {
        script = engine::RefTo(ads->GetComponent<AdMobManager_Interstitial>());
        SaveScript::instance().SetCurrentCheckPoint(Number());
    }
    try {
        RememberBanner("Display", display, displayPosBk);
    } catch (const std::exception&) {
        LogFailure("CheckPoint.OnStart");
    }
    try {
        RememberBanner("Display2", display2, displayPosBk2);
    } catch (const std::exception&) {
        LogFailure("CheckPoint.OnStart");
    }
    GameObject* system = world.Find("GameSystem");
    if (!system) throw std::runtime_error("no object named GameSystem");
    gameSystem = system->ref();
    gpgs = engine::RefTo(system->GetComponent<GooglePlayGameService>());
    try {
        bestCountLabelMin = FindLabel("BestCountLabelMin");
        bestCountLabelSec = FindLabel("BestCountLabelSec");
        bestCountLabelMSec = FindLabel("BestCountLabelMSec");
    } catch (const std::exception&) {
        // The course run fills these labels too and reports their absence.
    }
}

void CheckPoint::OnContactBegin(const engine::Collision& collision) {
    if (!GameScript::isStartCountDownFinish || !collision.gameObject ||
        collision.gameObject->name() != "Ball")
        return;
    int32_t n = Number();
    std::string checkPointName = ParentName();
    if (script) {
        SaveScript& save = SaveScript::instance();
        int32_t current = save.GetCurrentCheckPoint();
        if (current != -1 && n != current) script->SetInterstitial();
        save.SetCurrentCheckPoint(n);
    }
    engine::Log::Info("通過チェックポイントID=>[" + std::to_string(PATH_CHECK_POINT_ID) +
                      "] チェックポイントID[" + std::to_string(n) + "]");
    if (n == PATH_CHECK_POINT_ID + 1) {
        PassInOrder(n, checkPointName);
    } else {
        TouchOutOfOrder(n, checkPointName);
    }
}

int32_t CheckPoint::Number() const { return NumberOf(ParentName()); }

const std::string& CheckPoint::ParentName() const {
    engine::Transform* parent = transform().parent();
    if (!parent) throw std::runtime_error("checkpoint " + name() + " has no parent");
    return parent->gameObject().name();
}

Countdown& CheckPoint::Stopwatch() const {
    Countdown* countdown = gameSystem ? gameSystem->GetComponent<Countdown>() : nullptr;
    if (!countdown) throw std::runtime_error("no Countdown on GameSystem");
    return *countdown;
}

GooglePlayGameService& CheckPoint::Client() const {
    if (!gpgs) throw std::runtime_error("no GooglePlayGameService on GameSystem");
    return *gpgs;
}

void CheckPoint::PassInOrder(int32_t n, const std::string& checkPointName) {
    AudioManager::Instance().PlaySE("checkPoint");
    Client().GooglePlayGamesSetAchievement(n);
    PATH_CHECK_POINT_ID = n;
    Countdown& countdown = Stopwatch();
    std::string time = countdown.GetMinSecMSec();
    engine::Log::Info("名称[" + checkPointName + "] TIME[" + time + "]");
    SaveScript& save = SaveScript::instance();
    bool isNewRecord = save.SetCheckPoint(checkPointName, time);
    // The labels have not changed since the text was read, so this is the same time.
    Client().GooglePlayGamesSetLeaderboard(n, countdown.GetMinSecMSecLong());

    bool isGoal = checkPointName == GOAL_NAME + std::to_string(NUMBER);
    if (!isGoal) {
        // The goal's stopwatch and labels belong to the ball's goal sequence.
        countdown.Reset();
        try {
            courselabels::ShowBestTime(save.GetCheckPointTime(n + 1), bestCountLabelMin, bestCountLabelSec,
                                       bestCountLabelMSec);
        } catch (const std::exception&) {
        }
    }
    try {
        std::string banner = checkPointName;
        std::replace(banner.begin(), banner.end(), '_', ' ');
        BannerLabel(display).text = isGoal ? "GOAL" : banner;
        BannerLabel(display2).text = isNewRecord ? "new record!" : "";
    } catch (const std::exception&) {
        LogFailure("CheckPoint.OnContactBegin");
    }
    SlideBanner(display, 0.8f, 3.0f, 0.0f, "AnimationEnd", gameObject());
    SlideBanner(display2, 0.5f, 2.85f, 0.15f, "AnimationEnd2", gameObject());
}

void CheckPoint::TouchOutOfOrder(int32_t n, const std::string& checkPointName) {
    SaveScript& save = SaveScript::instance();
    // Reached, but without a time: only a pass in order times a segment.
    if (!save.IsCheckPoint(n)) save.SetCheckPoint(checkPointName);
    PATH_CHECK_POINT_ID = n;
    Stopwatch().Reset();
}

void CheckPoint::AnimationEnd() {
    BannerLabel(display).text = "";
    display->transform().setPosition(displayPosBk);
}

void CheckPoint::AnimationEnd2() {
    BannerLabel(display2).text = "";
    display2->transform().setPosition(displayPosBk2);
}
