/*
 * Steers the scene's scale from the median of each full window of frame times, within limits
 * worked out from the pixel ratio whenever they are needed. FrameTook lowers or raises the scale,
 * and SetPixelRatio fits it to new limits. Both write the same scale, which the next draw reads.
 */
#include "platform/render/SceneResolution.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// As for multisampling: this far below the target frame rate is a budget missed; this near it, kept.
constexpr double kMissedBy = 1.25;
constexpr double kKeptWithin = 1.1;

}  // namespace

float SceneResolution::ceiling() const { return std::min(1.0f, kMostPixelRatio / ratio_); }

float SceneResolution::floor() const { return std::min(ceiling(), std::max(kFloorShare, 1.0f / ratio_)); }

void SceneResolution::SetPixelRatio(float ratio) {
    if (!(ratio > 0.0f) || ratio == ratio_) return;
    // Compared before the ratio changes: a scale at the old ceiling follows the new one, even
    // upwards.
    bool atCeiling = scale_ >= ceiling();
    ratio_ = ratio;
    scale_ = atCeiling ? ceiling() : std::clamp(scale_, floor(), ceiling());
}

void SceneResolution::FrameTook(double seconds) {
    recent_[seen_++ % kWindow] = seconds;
    if (seen_ % kWindow != 0) return;
    std::array<double, kWindow> sorted = recent_;
    std::nth_element(sorted.begin(), sorted.begin() + kWindow / 2, sorted.end());
    double median = sorted[kWindow / 2];
    if (median > budget_ * kMissedBy) {
        // With a 16 ms budget and a 32 ms median this is sqrt(0.5), about 0.71, a deeper cut than
        // kStep's 0.85.
        auto fits = static_cast<float>(std::sqrt(budget_ / median));
        scale_ = std::max(floor(), scale_ * std::min(kStep, fits));
        good_ = 0;
    } else if (median <= budget_ * kKeptWithin && ++good_ >= kGoodStretches) {
        scale_ = std::min(ceiling(), scale_ / kStep);
        good_ = 0;
    } else if (median > budget_ * kKeptWithin) {
        good_ = 0;
    }
}

}  // namespace engine
