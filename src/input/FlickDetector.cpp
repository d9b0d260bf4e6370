#include "input/FlickDetector.h"

#include <glm/geometric.hpp>

#include "input/FlickEventArgs.h"
#include "input/TouchManager.h"

namespace {

constexpr float kMinSpeed = 0.0001f;

}  // namespace

void FlickDetector::Enqueue(const std::shared_ptr<CustomInput>& currentInput) {
    CustomInput& current = *currentInput;
    if (!current.IsDown && !current.IsDrag && !current.IsUp) return;
    pastInputs.push_back(currentInput);
    if (pastInputs.size() == 1) {
        current.MovedDistance = glm::vec3(0.0f);
        current.LevelingTime = 0.0f;
        current.LevelingOriginSpeedVector = glm::vec3(0.0f);
    } else {
        Measure(current);
        std::shared_ptr<CustomInput> previous = pastInputs[pastInputs.size() - 2];
        Judge(currentInput, *previous);
        if (current.IsFlicking && current.IsUp) Complete(currentInput, previous);
        if (current.IsUp) IsDetected = false;
    }
    // A negative count empties the window like 0 does.
    while (!pastInputs.empty() && static_cast<int64_t>(pastInputs.size()) > LevelingFrameCount) {
        pastInputs.pop_front();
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
        current.IsFlicking = speed > DefeatSpeed;
        // Too slow: the flick ends without an event.
        if (!current.IsFlicking) FlickStartInput.reset();
        return;
    }
    bool sharp = glm::length(current.AccelerationVector()) > DetectAcceleration && speed > kMinSpeed;
    if (!sharp || (!ContinuousDetect && IsDetected)) return;
    current.IsFlicking = true;
    FlickStartInput = currentInput;
    IsDetected = true;
    if (TouchManager* manager = TouchManager::Instance()) {
        manager->OnFlickStart(FlickEventArgs(pastInputs.front(), currentInput));
    }
}

void FlickDetector::Complete(const std::shared_ptr<CustomInput>& currentInput,
                             const std::shared_ptr<CustomInput>& previous) {
    CustomInput& current = *currentInput;
    // A release too close to where the flick was recognised leaves the flick going, into the next touch.
    if (!(glm::distance(FlickStartInput->ScreenPosition, current.ScreenPosition) > MinFlickDistance)) return;
    // The completion describes only the last step before the release.
    if (TouchManager* manager = TouchManager::Instance()) {
        manager->OnFlickComplete(FlickEventArgs(previous, currentInput));
    }
    current.IsFlicking = false;
    FlickStartInput.reset();
}
