#pragma once

#include <cstdint>
#include <deque>

#include "input/IGestureDetector.h"
#include "platform/core/Component.h"

// Judges strokes from the platform's own events, each with its time, so that a flick reads the same at any
// frame rate. Each event is measured over a short window of the stroke's recent ones; a sharp acceleration
// starts a flick, it goes on while the pointer stays fast, and the release completes it when the finger was
// still moving and it lies far enough from where the flick was recognised. A new touch starts afresh.
// A sample without events stands for one event of its own.
class FlickDetector : public engine::Component, public IGestureDetector {
    ENGINE_COMPONENT(FlickDetector)
  public:
    // How long the finger may rest between its last movement and the release: strict asks that it still
    // moves when it leaves (a touch screen reports a moving finger every 8 to 17 ms), forgiving lets a short
    // stop before letting go pass.
    enum class Mode { Strict, Forgiving };
    static constexpr float kStrictRest = 0.03f;
    static constexpr float kForgivingRest = 0.05f;
    // The completion's direction and speed span the stroke's movement over its last this many seconds.
    static constexpr float kJudgedSpan = 0.05f;
    // The player's choice, for every detector.
    static Mode mode;

    // Kept for scenes that set it; detection does not read it.
    bool Enabled = true;
    int32_t LevelingFrameCount = 5;
    float DetectAcceleration = 1000.0f;
    float DefeatSpeed = 100.0f;
    float MinFlickDistance = 0.0f;
    // When false, at most one flick start is raised between two releases.
    bool ContinuousDetect = true;
    // The window of the current stroke's events, oldest first; a touch-down empties it.
    std::deque<std::shared_ptr<CustomInput>> pastInputs;
    std::shared_ptr<CustomInput> FlickStartInput;
    bool IsDetected = false;

    void Enqueue(const std::shared_ptr<CustomInput>& currentInput) override;

  private:
    void Follow(const std::shared_ptr<CustomInput>& pointInput);
    void Measure(CustomInput& current) const;
    void Judge(const std::shared_ptr<CustomInput>& current, const CustomInput& previous);
    void Release(const std::shared_ptr<CustomInput>& current);
    void NoteMotion(const std::shared_ptr<CustomInput>& point);

    // The stroke's points that moved it, back to the last one at least `kJudgedSpan` before the newest.
    std::deque<std::shared_ptr<CustomInput>> motion_;
};
