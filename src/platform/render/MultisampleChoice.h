#pragma once

#include <array>
#include <string>

namespace engine {

enum class MultisampleMode { Auto, On, Off };

// Whether the 3D scene is multisampled. Forced on or off from the command line; in auto, never on a software
// rasteriser (there it is half of every frame) and off for good once frames keep missing their budget.
class MultisampleChoice {
  public:
    MultisampleChoice(MultisampleMode mode, double frameBudgetSeconds);

    // The GL's renderer string, read once the context is made.
    void SetRenderer(const std::string& renderer);
    // The time between two presented frames.
    void FrameTook(double seconds);
    bool on() const { return on_; }
    // Why it is off, for the frame statistics; empty while on.
    const std::string& reason() const { return reason_; }

    static bool IsSoftwareRenderer(const std::string& renderer);

  private:
    // Frames judged together: a shader compile or a scene load is one slow frame among them, not a trend.
    static constexpr size_t kWindow = 32;

    MultisampleMode mode_;
    double budget_;
    bool on_;
    std::string reason_;
    std::array<double, kWindow> recent_{};
    size_t seen_ = 0;
};

}  // namespace engine
