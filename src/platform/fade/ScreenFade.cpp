#include "platform/fade/ScreenFade.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine {
namespace {

// Frame times are floats; an end due up to their rounding is taken.
constexpr double kTimeEpsilon = 1e-6;

}  // namespace

void ScreenFade::FadeTo(const glm::vec4& color, float duration, float delay, std::function<void()> done) {
    color_ = color;
    duration_ = duration;
    delay_ = delay;
    elapsed_ = 0.0;
    progress_ = 0.0f;
    running_ = true;
    done_ = std::move(done);
}

void ScreenFade::Clear() {
    running_ = false;
    progress_ = 0.0f;
    done_ = nullptr;
}

void ScreenFade::LateFrame(float) {
    if (!running_) return;
    elapsed_ += world_.unheldDeltaTime();
    double fading = elapsed_ - delay_;
    if (fading + kTimeEpsilon < duration_) {
        progress_ = static_cast<float>(std::clamp(fading / duration_, 0.0, 1.0));
        return;
    }
    progress_ = 1.0f;
    running_ = false;
    // The callback may ask for the next fade.
    auto done = std::move(done_);
    done_ = nullptr;
    if (!done) return;
    try {
        done();
    } catch (const std::exception& e) {
        Log::Error(std::string("screen fade callback: ") + e.what());
    }
}

}  // namespace engine
