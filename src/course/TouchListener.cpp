/*
 * Drives the ball from three sides: touch events set flags or push at once, the frame step turns
 * those flags and the keys into forces, and contacts move the respawn point or trigger the goal.
 * startPosition is where a reset puts the ball, and lastGroundedTime decides when a reset is due.
 * isGoalFirst is the main switch: jobGoal clears it, and it comes back only if the ball is sent
 * back to fill a gap in the records. While it is false, flicks, keys and fall resets do nothing.
 */
#include "course/TouchListener.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "audio/AudioManager.h"
#include "common/CheckPointName.h"
#include "common/CheckPointPad.h"
#include "common/FailureLog.h"
#include "common/Lookup.h"
#include "common/Slide.h"
#include "common/TimeLabels.h"
#include "course/CheckPoint.h"
#include "course/Countdown.h"
#include "course/GameScript.h"
#include "input/TouchHandlers.h"
#include "input/TouchManager.h"
#include "platform/core/Log.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "progress/SaveScript.h"

using engine::FormatGeneral;
using engine::FormatNumber;
using engine::GameObject;
using engine::Log;
using engine::World;

namespace {

constexpr float kDoubleTapWindow = 0.2f;
// Seconds without ground before the ball counts as fallen: last grounded at 10.0, it is reset in
// the first frame after 12.5.
constexpr float kFallTime = 2.5f;
constexpr float kGroundProbe = 10.0f;
// The minus sign makes the keys agree with the flicks: a positive horizontal axis pushes toward -x
// like a Right flick, a positive vertical one toward -z like Up. A full axis in a frame of 0.02 s
// gives 1 * 0.02 * -80 = -1.6.
constexpr float kKeyPower = -80.0f;
constexpr float kGoalTweenTime = 2.3f;
constexpr float kGoalButtonDelay = 1.3f;
constexpr const char* kGoalParts = "goal display or its buttons";

std::string FlickText(const char* what, const FlickEventArgs& e) {
    return std::string(what) + " [" + std::string(ToString(e.Direction())) + "] Speed[" +
           FormatNumber(e.Speed(), "0.000") + "] Accel[" + FormatNumber(e.Acceleration(), "0.000") +
           "] ElapseTime[" + FormatNumber(e.ElapsedTime(), "0.000") + "]";
}

std::string PointText(const char* what, const CustomInputEventArgs& e) {
    const glm::vec3& p = e.Input()->ScreenPosition;
    return std::string(what) + " X=" + FormatGeneral(p.x) + " Y=" + FormatGeneral(p.y);
}

// Checkpoints and the goal share one name prefix and differ by number. Callers must expect null.
GameObject* CheckPointObject(World& world, int32_t n) {
    return world.Find(CheckPoint::GOAL_NAME + std::to_string(n));
}

}  // namespace

void TouchListener::OnEnable() {
    // Checked before connecting, so a scene set up without the manager fails here and not at the
    // first touch.
    if (!TouchManager::Instance()) throw std::logic_error("the ball needs the touch manager");
    touchhandlers::Connect(this);
}

void TouchListener::OnStart() {
    World& world = gameObject().world();
    rb = engine::RefTo(GetComponent<engine::RigidBody>());
    startPosition = transform().position();
    // Starts the fall clock. Left at 0, it would take any game time above 2.5 s for a fall.
    lastGroundedTime = Now();
    display = lookup::FindRef(world, "GoalDisplay");
    button = lookup::FindRef(world, "GoalButtonPanel");
    goalTotalLabel = lookup::LabelRef(lookup::FindRef(world, "GoalTotal"));
    goalNewBestLabel = lookup::LabelRef(lookup::FindRef(world, "GoalNewBest"));
    GameObject& system = lookup::FindRequired(world, "GameSystem");
    gameSystem = system.ref();
    gpgs = engine::RefTo(system.GetComponent<GooglePlayGameService>());
    try {
        bestCountLabelMin = lookup::FindLabel(world, "BestCountLabelMin");
        bestCountLabelSec = lookup::FindLabel(world, "BestCountLabelSec");
        bestCountLabelMSec = lookup::FindLabel(world, "BestCountLabelMSec");
    } catch (const std::exception&) {
        // Missing best-time labels are only logged, because the ball must still be placed at its
        // start below.
        LogFailure("TouchListener.OnStart");
    }
    GameObject* start = CheckPointObject(world, CheckPoint::START_CHECK_POINT_ID);
    std::string name = start ? start->name() : "";
    Log::Info("【初期】:[" + name + "]");
    // 0 stands for no checkpoint behind the ball, so the first best time shown is that of
    // checkpoint 1.
    CheckPoint::PATH_CHECK_POINT_ID = name.empty() ? 0 : CheckPointNumber(name);
    if (start) {
        startPosition = AbovePad(*start, 0.5f);
        transform().setPosition(startPosition);
    }
    try {
        // Read before the run adds anything, because ShowRunTotal compares the finished run with
        // the records as they stood at the start.
        bestTotalBefore = SaveScript::instance().GetTotalTime(CheckPoint::NUMBER);
        // A segment is known by the checkpoint that ends it: a start at checkpoint 3 shows the
        // best time of 4.
        ShowBestTime(CheckPoint::PATH_CHECK_POINT_ID + 1);
    } catch (const std::exception&) {
        LogFailure("TouchListener.OnStart");
    }
}

void TouchListener::OnFrame() {
    if (!GameScript::isStartCountDownFinish) return;
    World& world = gameObject().world();
    const float now = Now();
    const float dt = world.deltaTime();

    // The double tap only counts on something to jump from; its window's clock stops in the air.
    if (isJumpOk) {
        // The first tap opens the window and a second one jumps if it comes in time: at 0.15 s it
        // jumps, at 0.2 s the wait is over. The time-out is tested first, so a touch seen in that
        // same frame is not used up and can open a new window in the next.
        if (isDoubleTapStart) {
            doubleTapTime += dt;
            if (doubleTapTime >= kDoubleTapWindow) {
                Log::Info("reset");
                isDoubleTapStart = false;
                doubleTapTime = 0.0f;
            } else if (isTouchDown) {
                // Taking the touch clears it, so that holding the finger down does not count as
                // further taps.
                isTouchDown = false;
                Log::Info("double tap");
                isDoubleTapStart = false;
                doubleTapTime = 0.0f;
                Body().AddForce({0.0f, ADD_JUMP_POWER, 0.0f});
                AudioManager::Instance().PlaySE("jump");
            }
        } else if (isTouchDown) {
            isTouchDown = false;
            Log::Info("down");
            isDoubleTapStart = true;
        }
    }

    // After the goal the ball rests on the goal pad until the scene changes: no key moves it, no fall resets
    // it.
    if (!isGoalFirst) return;
    if (now - lastGroundedTime > kFallTime) {
        // Restarting the clock gives the ball a full 2.5 s to land before the next reset can come.
        lastGroundedTime = now;
        ResetGame();
    }
    // Ground up to 10 units below counts as grounded, so a high jump over the course is not taken
    // for a fall.
    if (world.Service<engine::Physics>().Raycast(transform().position(), {0.0f, -1.0f, 0.0f}, kGroundProbe)) {
        lastGroundedTime = now;
    }

    const engine::Input& input = world.input();
    Body().AddForce(
        {input.GetAxis("Horizontal") * dt * kKeyPower, 0.0f, input.GetAxis("Vertical") * dt * kKeyPower});
    if (input.GetKeyDown(engine::Key::Space) || input.GetPadButtonDown(engine::PadButton::A)) {
        Body().AddForce({0.0f, ADD_JUMP_POWER, 0.0f});
        AudioManager::Instance().PlaySE("jump");
        lastGroundedTime = now;
    }
}

// Sorts a contact by names: the parent's name marks the goal, the touched object's own name marks
// a checkpoint. Whatever is thrown on the way, also from jobGoal or the leaderboard, is logged and
// goes no further.
void TouchListener::OnContactBegin(const engine::Collision& collision) {
    if (!GameScript::isStartCountDownFinish) return;
    try {
        if (!collision.gameObject) throw std::runtime_error("contact without an object");
        GameObject& touched = *collision.gameObject;
        engine::Transform* parent = touched.transform().parent();
        if (!parent) throw std::runtime_error(touched.name() + " has no parent");
        const std::string& parentName = parent->gameObject().name();
        Log::Info("→:[" + parentName + "]" + touched.name() + "]");
        // The goal's pad counts by its parent, so it never becomes a respawn point.
        if (parentName == CheckPoint::GOAL_NAME + std::to_string(CheckPoint::NUMBER)) {
            Log::Info("【Goal】");
            jobGoal();
            return;
        }
        // A test for the start of the name: "CheckPoint_3" passes, "OldCheckPoint" does not.
        if (touched.name().rfind("CheckPoint", 0) == 0) {
            glm::vec3 p = touched.transform().position();
            Log::Info(":::[" + FormatGeneral(p.x) + ":" + FormatGeneral(p.y) + "]");
            // Half a unit above the object's position, so that a reset drops the ball onto the pad
            // and not into it.
            startPosition = p + glm::vec3(0.0f, 0.5f, 0.0f);
            SendLeaderboardTotalTime();
        }
    } catch (const std::exception&) {
        LogFailure("TouchListener.OnContactBegin");
    }
}

// Lasting contact undoes the rotation freeze from PutBack. It is not held back by the countdown,
// so the ball can settle and the fall clock stays fresh before play begins.
void TouchListener::OnContactStay(const engine::Collision&) {
    lastGroundedTime = Now();
    Body().FreezeRotation(false);
    isJumpOk = true;
}

void TouchListener::OnContactEnd(const engine::Collision&) {
    if (GameScript::isStartCountDownFinish) isJumpOk = false;
}

void TouchListener::OnDisable() {
    // At shutdown the manager may have gone first; then there is nothing to leave.
    touchhandlers::Disconnect(this);
}

void TouchListener::ResetGame() {
    PutBack();
    // The first reset only settles the ball after the course has loaded.
    if (isFirst) {
        isFirst = false;
        return;
    }
    RestartSegment();
}

void TouchListener::Retry() {
    // The run is over at the goal; its time stays shown.
    if (!isGoalFirst) return;
    // Without this, a retry in the middle of a fall would keep the old count, and the frame step
    // could soon reset the ball a second time.
    lastGroundedTime = Now();
    PutBack();
    RestartSegment();
}

void TouchListener::PutBack() {
    transform().setPosition(startPosition);
    transform().setEulerAngles(glm::vec3(0.0f));
    // The ball would otherwise keep its falling speed at the new place.
    Body().setVelocity(glm::vec3(0.0f));
    // Until the next lasting contact, so that the ball lands without rolling off.
    Body().FreezeRotation(true);
}

void TouchListener::RestartSegment() {
    AudioManager::Instance().PlaySE("retry");
    Countdown::Of(gameSystem).Reset();
}

void TouchListener::jobGoal() {
    // The goal can be touched again while it is being handled or after it has counted; only the
    // first contact gets through.
    if (!isGoalFirst) return;
    isGoalFirst = false;
    // A spinning ball would roll off the goal, or away from where a return puts it.
    Body().setVelocity(glm::vec3(0.0f));
    Body().setAngularVelocity(glm::vec3(0.0f));

    SaveScript& save = SaveScript::instance();
    // k becomes the last checkpoint of the unbroken record from 1 on. With 1, 2, 3 and 5 on record
    // it stops at 3, and the ball goes back there to make up 4.
    int32_t k = 0;
    while (k < CheckPoint::NUMBER && save.IsCheckPoint(k + 1)) {
        ++k;
        if (k < CheckPoint::NUMBER) Log::Info("【Goal】A" + std::to_string(k));
    }
    // Not even checkpoint 1 is on record: the ball returns to its current respawn point and the
    // goal is armed again.
    if (k == 0) {
        Log::Info("【Goal】B1");
        transform().setPosition(startPosition);
        isGoalFirst = true;
        AudioManager::Instance().PlaySE("return");
    } else if (k < CheckPoint::NUMBER - 1) {
        ReturnTo(k);
    } else {
        // Checkpoints 1 to 25 are on record; the goal's own record is not needed.
        Finish();
    }
}

// Called at every checkpoint touched and again at the finish, so a total is posted as soon as the
// records are complete. The score is in milliseconds.
void TouchListener::SendLeaderboardTotalTime() {
    std::optional<SegmentTime> total = SaveScript::instance().GetTotalTime(CheckPoint::NUMBER);
    // A segment without a readable time would make the total look better than any run was.
    if (!total) {
        Log::Info("SendLeaderboardTotalTime SendTime:【No Send】");
        return;
    }
    const int64_t score = total->Milliseconds();
    lookup::Required(gpgs, "GooglePlayGameService on GameSystem").GooglePlayGamesSetLeaderboardALL(score);
    Log::Info("SendLeaderboardTotalTime SendTime:【" + std::to_string(score) + "】");
}

void TouchListener::TakeSegment(int32_t n, const std::string& time) {
    // A later pass of the same checkpoint replaces the earlier time; a text that cannot be read
    // leaves the entry as it was.
    if (auto segment = SegmentTime::Parse(time)) runTimes[n] = *segment;
}

void TouchListener::OnTouchStart(GameObject&, const CustomInputEventArgs& e) {
    if (!GameScript::isStartCountDownFinish || !isGoalFirst) return;
    Log::Info(PointText("OnTouchStart", e));
    // Only noted here. OnFrame decides whether it is a first or a second tap.
    isTouchDown = true;
}

void TouchListener::OnTouchEnd(GameObject&, const CustomInputEventArgs& e) {
    if (!GameScript::isStartCountDownFinish || !isGoalFirst) return;
    Log::Info(PointText("OnTouchEnd", e));
    // Withdraws a touch that OnFrame has not taken, so a tap made and released in the air does not
    // count after landing.
    isTouchDown = false;
}

void TouchListener::OnSwipe(GameObject&, const CustomInputEventArgs&) {}

void TouchListener::OnFlickStart(GameObject&, const FlickEventArgs& e) {
    if (!GameScript::isStartCountDownFinish) return;
    Log::Info(FlickText("OnFlickStart", e));
}

void TouchListener::OnFlickComplete(GameObject&, const FlickEventArgs& e) {
    if (!isGoalFirst || !GameScript::isStartCountDownFinish) return;
    // The push is the same for every flick; the camera looks along -z, so "Up" rolls the ball away from it.
    switch (e.Direction()) {
        case FlickEventArgs::Direction4::Up:
            Body().AddForce({0.0f, 0.0f, -ADD_POWER});
            break;
        case FlickEventArgs::Direction4::Down:
            Body().AddForce({0.0f, 0.0f, ADD_POWER});
            break;
        case FlickEventArgs::Direction4::Left:
            Body().AddForce({ADD_POWER, 0.0f, 0.0f});
            break;
        case FlickEventArgs::Direction4::Right:
            Body().AddForce({-ADD_POWER, 0.0f, 0.0f});
            break;
        case FlickEventArgs::Direction4::None:
            break;
    }
    Log::Info("★★★" + FlickText("OnFlickComplete", e));
}

// Turns a missing body into an exception with a clear message instead of a null access. Every use
// of the body in this class goes through here.
engine::RigidBody& TouchListener::Body() const {
    if (!rb) throw std::runtime_error("the ball has no rigid body");
    return *rb;
}

float TouchListener::Now() const { return static_cast<float>(gameObject().world().time()); }

void TouchListener::ShowBestTime(int32_t n) {
    ShowTimeText(SaveScript::instance().GetCheckPointTime(n), bestCountLabelMin, bestCountLabelSec,
                 bestCountLabelMSec);
}

void TouchListener::ReturnTo(int32_t k) {
    Log::Info("[GOAL:RETURN]:CheckPoint_" + std::to_string(k));
    if (GameObject* checkpoint = CheckPointObject(gameObject().world(), k)) {
        startPosition = AbovePad(*checkpoint, 2.0f);
        transform().setPosition(startPosition);
        Body().setVelocity(glm::vec3(0.0f));
        Body().setAngularVelocity(glm::vec3(0.0f));
    }
    // The segment ahead now starts at checkpoint k.
    try {
        // A failure to show the time is dropped, because the lines below must still run: without
        // them the goal would stay closed and the controls dead.
        ShowBestTime(k + 1);
    } catch (const std::exception&) {
    }
    CheckPoint::PATH_CHECK_POINT_ID = k;
    isGoalFirst = true;
    AudioManager::Instance().PlaySE("return");
}

void TouchListener::Finish() {
    SendLeaderboardTotalTime();
    // The stopwatch must stand still before ShowRunTotal reads it as the last segment.
    Countdown::Of(gameSystem).Stop();
    try {
        ShowBestTime(CheckPoint::PATH_CHECK_POINT_ID);
    } catch (const std::exception&) {
    }
    ShowRunTotal();
    Log::Info("【Goal】C");
    AudioManager::Instance().PlaySE("checkPoint");
    // Nothing on the ball answers the display's arrival; the message is sent all the same.
    SlideIn(display, kGoalParts, {GOAL_Y, true, kGoalTweenTime, 0.0f, "AnimationEnd"}, gameObject());
    SlideIn(button, kGoalParts, {GOAL_BTN_Y, true, kGoalTweenTime, kGoalButtonDelay, ""}, gameObject());
}

void TouchListener::ShowRunTotal() {
    // The goal's own segment is the time the stopped stopwatch shows, whichever contact handler ran first.
    std::optional<SegmentTime> total = SegmentTime::Parse(Countdown::Of(gameSystem).GetMinSecMSec());
    // Adds segments 1 to NUMBER - 1 to the goal's own. One missing segment empties the total,
    // which also ends the loop, so a run begun at a later checkpoint shows dashes unless it has
    // timed the earlier ones too.
    for (int32_t n = 1; n < CheckPoint::NUMBER && total; ++n) {
        auto segment = runTimes.find(n);
        if (segment == runTimes.end()) {
            total.reset();
        } else {
            *total += segment->second;
        }
    }
    if (goalTotalLabel) goalTotalLabel->text = "TOTAL " + (total ? total->ToString() : "--:--.--");
    // With no earlier total, any complete run is a new best; an equal time is not.
    const bool newBest = total && (!bestTotalBefore || *total < *bestTotalBefore);
    if (goalNewBestLabel) goalNewBestLabel->text = newBest ? "new best total!" : "";
}
