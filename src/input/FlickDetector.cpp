/*
 * Turns a stroke's pointer events into flick start and flick complete reports. Enqueue splits a
 * sample into points, and Follow takes each one through the window in pastInputs, the movement
 * history in motion_, Judge and, for a flicking release, Release. Each point is measured against
 * the window's oldest, while motion_ tells how the stroke ended. Points must come in time order,
 * since each is compared with older ones already held.
 */
#include "input/FlickDetector.h"

#include <glm/geometric.hpp>

#include "input/FlickEventArgs.h"
#include "input/TouchManager.h"

namespace {

constexpr float kMinSpeed = 0.0001f;
// Times are float seconds, so a rest of exactly 0.03 s can come out slightly longer; this
// tolerance still lets it pass.
constexpr float kTimeEpsilon = 1e-4f;

// One platform event as a point of the stroke, flagged as a sample would be.
std::shared_ptr<CustomInput> PointOf(const engine::PointerEvent& e, const CustomInput& sample) {
    auto point = std::make_shared<CustomInput>();
    point->ScreenPosition = glm::vec3(e.position, 0.0f);
    point->Time = static_cast<float>(e.time);
    point->TouchId = sample.TouchId;
    point->IsDown = e.phase == engine::TouchPhase::Began;
    point->IsUp = e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Canceled;
    point->IsDrag = !point->IsDown && !point->IsUp;
    return point;
}

}  // namespace

FlickDetector::Mode FlickDetector::mode = FlickDetector::Mode::Strict;

void FlickDetector::Enqueue(const std::shared_ptr<CustomInput>& currentInput) {
    CustomInput& current = *currentInput;
    if (!current.IsDown && !current.IsDrag && !current.IsUp) return;
    if (current.Events.empty()) {
        Follow(currentInput);
        return;
    }
    std::shared_ptr<CustomInput> newest;
    for (const engine::PointerEvent& e : current.Events) {
        newest = PointOf(e, current);
        Follow(newest);
    }
    // The sample shows the stroke as its newest event left it.
    current.IsFlicking = newest->IsFlicking;
    current.LevelingTime = newest->LevelingTime;
    current.MovedDistance = newest->MovedDistance;
    current.LevelingOriginSpeedVector = newest->LevelingOriginSpeedVector;
}

void FlickDetector::Follow(const std::shared_ptr<CustomInput>& pointInput) {
    CustomInput& point = *pointInput;
    // Nothing of the last stroke is measured against a new one.
    if (point.IsDown) {
        pastInputs.clear();
        motion_.clear();
        FlickStartInput.reset();
    }
    // The window is trimmed only after judging, so with LevelingFrameCount 5 a sixth point is
    // still measured against the first. With 0 each point stands alone and no flick can start.
    pastInputs.push_back(pointInput);
    NoteMotion(pointInput);
    if (pastInputs.size() == 1) {
        point.MovedDistance = glm::vec3(0.0f);
        point.LevelingTime = 0.0f;
        point.LevelingOriginSpeedVector = glm::vec3(0.0f);
    } else {
        Measure(point);
        Judge(pointInput, *pastInputs[pastInputs.size() - 2]);
        if (point.IsFlicking && point.IsUp) Release(pointInput);
    }
    if (point.IsUp) IsDetected = false;
    // A negative count empties the window like 0 does.
    while (!pastInputs.empty() && static_cast<int64_t>(pastInputs.size()) > LevelingFrameCount) {
        pastInputs.pop_front();
    }
}

// A point that did not move is skipped, so the back stays the last real movement and Release can
// tell how long the finger rested. With points at 0, 0.02, 0.04, 0.06 and 0.08 s, the last one
// drops the first: 0.02 s is already 0.06 s old, while 0.04 s is too recent to become the front.
void FlickDetector::NoteMotion(const std::shared_ptr<CustomInput>& point) {
    if (!motion_.empty() && motion_.back()->ScreenPosition == point->ScreenPosition) return;
    motion_.push_back(point);
    while (motion_.size() > 1 && point->Time - motion_[1]->Time >= kJudgedSpan - kTimeEpsilon) {
        motion_.pop_front();
    }
}

void FlickDetector::Measure(CustomInput& current) const {
    const CustomInput& start = *pastInputs.front();
    current.MovedDistance = current.ScreenPosition - start.ScreenPosition;
    current.LevelingTime = current.Time - start.Time;
    current.LevelingOriginSpeedVector = start.SpeedVector();
}

void FlickDetector::Judge(const std::shared_ptr<CustomInput>& currentInput, const CustomInput& previous) {
    CustomInput& current = *currentInput;
    float speed = glm::length(current.SpeedVector());
    if (previous.IsFlicking) {
        // The release is judged by how the stroke ended, below.
        current.IsFlicking = current.IsUp || speed > DefeatSpeed;
        // Too slow: the flick ends without an event.
        if (!current.IsFlicking) FlickStartInput.reset();
        return;
    }
    // Stopping dead is a strong acceleration too, so the pointer must also still be moving.
    bool sharp = glm::length(current.AccelerationVector()) > DetectAcceleration && speed > kMinSpeed;
    if (!sharp || (!ContinuousDetect && IsDetected)) return;
    current.IsFlicking = true;
    // This is the point where the flick was recognised, from which Release measures
    // MinFlickDistance; the event's start is the window's oldest point instead.
    FlickStartInput = currentInput;
    IsDetected = true;
    if (TouchManager* manager = TouchManager::Instance()) {
        manager->OnFlickStart(FlickEventArgs(pastInputs.front(), currentInput));
    }
}

void FlickDetector::Release(const std::shared_ptr<CustomInput>& currentInput) {
    CustomInput& current = *currentInput;
    // A release too close to where the flick was recognised completes nothing.
    if (!(glm::distance(FlickStartInput->ScreenPosition, current.ScreenPosition) > MinFlickDistance)) return;
    const CustomInput& lastMove = *motion_.back();
    const std::shared_ptr<CustomInput>& from = motion_.front();
    const float rest = current.Time - lastMove.Time;
    const float moving = lastMove.Time - from->Time;
    // A rest of 0.02 s passes in both modes, 0.04 s only in Forgiving and 0.06 s in neither. A
    // release that itself moved is the last movement, so its rest is 0.
    const bool stillMoving = rest <= (mode == Mode::Strict ? kStrictRest : kForgivingRest) + kTimeEpsilon;
    // A tap has one motion point and a moving time of 0, which the first test rejects before the
    // division.
    const bool fast = moving >= kTimeEpsilon &&
                      glm::distance(lastMove.ScreenPosition, from->ScreenPosition) / moving > DefeatSpeed;
    current.IsFlicking = false;
    FlickStartInput.reset();
    if (!stillMoving || !fast) return;
    // The completion describes the stroke's last movement, up to the release.
    if (TouchManager* manager = TouchManager::Instance()) {
        manager->OnFlickComplete(FlickEventArgs(from, currentInput));
    }
}
