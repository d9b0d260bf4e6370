#pragma once

#include <array>
#include <cstddef>

namespace engine {

// How finely the 3D scene is drawn, as a share of the window's pixels in each direction. Never more than two
// pixels a point of the page (a phone's finer screen shows no more of a 3D scene); while frames miss their
// budget, down at once to what the measured frame time says would keep it (a frame's cost follows its
// pixels), and back up a step at a time after stretches that keep it; never below the floor: half the
// window's pixels a side, or one pixel a point where that is finer.
class SceneResolution {
  public:
    static constexpr float kMostPixelRatio = 2.0f;
    static constexpr float kFloorShare = 0.5f;

    explicit SceneResolution(double frameBudgetSeconds) : budget_(frameBudgetSeconds) {}

    // The window's pixels per point of the page (the device pixel ratio).
    void SetPixelRatio(float ratio);
    // The time between two presented frames.
    void FrameTook(double seconds);
    float scale() const { return scale_; }
    float floor() const;
    float ceiling() const;

  private:
    // Frames judged together: one slow frame among them is not a trend. A step up waits for this many good
    // stretches, about two seconds at the target rate.
    static constexpr size_t kWindow = 8;
    static constexpr int kGoodStretches = 16;
    static constexpr float kStep = 0.85f;

    double budget_;
    float ratio_ = 1.0f;
    float scale_ = 1.0f;
    std::array<double, kWindow> recent_{};
    size_t seen_ = 0;
    int good_ = 0;
};

}  // namespace engine
