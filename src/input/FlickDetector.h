#pragma once

#include <cstdint>
#include <deque>

#include "input/IGestureDetector.h"
#include "platform/core/Component.h"

// Measures each sample over a short window of recent ones, recognises a flick by a sharp acceleration,
// follows it while the pointer stays fast and completes it on a release far enough from where it was
// recognised.
class FlickDetector : public engine::Component, public IGestureDetector {
    ENGINE_COMPONENT(FlickDetector)
  public:
    // Strict judges a flick under way by the last step before each sample, so a rest of one frame before the
    // release ends it; forgiving judges the stroke's last `kForgivingWindow` seconds instead.
    enum class Mode { Strict, Forgiving };
    static constexpr float kForgivingWindow = 0.05f;
    // The player's choice, for every detector.
    static Mode mode;

    // Kept for scenes that set it; detection does not read it.
    bool Enabled = true;
    int32_t LevelingFrameCount = 5;
    float DetectAcceleration = 1000.0f;
    float DefeatSpeed = 100.0f;
    float MinFlickDistance = 0.0f;
    // When false, at most one flick start is raised between two release samples.
    bool ContinuousDetect = true;
    // Oldest first; never cleared, so it spans touches.
    std::deque<std::shared_ptr<CustomInput>> pastInputs;
    std::shared_ptr<CustomInput> FlickStartInput;
    bool IsDetected = false;

    void Enqueue(const std::shared_ptr<CustomInput>& currentInput) override;

  private:
    void Measure(CustomInput& current) const;
    // Where the stroke that ends at the newest sample is judged from: the previous sample, or in forgiving
    // mode the oldest one within the window.
    std::shared_ptr<CustomInput> StrokeStart(const CustomInput& current) const;
    void Judge(const std::shared_ptr<CustomInput>& current, const CustomInput& previous);
    void Complete(const std::shared_ptr<CustomInput>& current,
                  const std::shared_ptr<CustomInput>& strokeStart);
};
