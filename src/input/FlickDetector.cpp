#include "input/FlickDetector.h"

#include <glm/geometric.hpp>

#include "input/FlickEventArgs.h"
#include "input/TouchManager.h"

namespace {

constexpr float kMinSpeed = 0.0001f;
constexpr float kTimeEpsilon = 1e-4f;

}  // namespace

FlickDetector::Mode FlickDetector::mode = FlickDetector::Mode::Strict;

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
        if (current.IsFlicking && current.IsUp) Complete(currentInput, StrokeStart(current));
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

std::shared_ptr<CustomInput> FlickDetector::StrokeStart(const CustomInput& current) const {
    auto previous = pastInputs[pastInputs.size() - 2];
    if (mode == Mode::Strict) return previous;
    for (const auto& sample : pastInputs) {
        if (sample.get() != &current && current.Time - sample->Time <= kForgivingWindow + kTimeEpsilon)
            return sample;
    }
    return previous;
}

void FlickDetector::Judge(const std::shared_ptr<CustomInput>& currentInput, const CustomInput& previous) {
    CustomInput& current = *currentInput;
    float speed = glm::length(current.SpeedVector());
    if (previous.IsFlicking) {
        const float strokeSpeed =
            mode == Mode::Strict ? speed : FlickEventArgs(StrokeStart(current), currentInput).Speed();
        current.IsFlicking = strokeSpeed > DefeatSpeed;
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
                             const std::shared_ptr<CustomInput>& strokeStart) {
    CustomInput& current = *currentInput;
    // A release too close to where the flick was recognised leaves the flick going, into the next touch.
    if (!(glm::distance(FlickStartInput->ScreenPosition, current.ScreenPosition) > MinFlickDistance)) return;
    // The completion describes the judged stroke: in strict mode only the last step before the release.
    if (TouchManager* manager = TouchManager::Instance()) {
        manager->OnFlickComplete(FlickEventArgs(strokeStart, currentInput));
    }
    current.IsFlicking = false;
    FlickStartInput.reset();
}
