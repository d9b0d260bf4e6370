/*
 * Drives one frame through timed phases and decides when the run ends. A driver calls BeginInput,
 * then Run, then Present if it shows a window; each phase ends by reading the clock that starts
 * the next. The times gather in per-phase totals and a per-frame sum, from which StatsReport makes
 * averages and the longest frame.
 */
#include "platform/app/FrameRunner.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/app/StopSignals.h"
#include "platform/physics/Physics.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

}  // namespace

FrameRunner::FrameRunner(AppContext& context, std::unique_ptr<ScriptInputSource> script)
    : context_(context), script_(std::move(script)) {
    if (context_.options.until) {
        until_ = std::make_shared<UntilSink>(*context_.options.until);
        Log::AddSink(until_);
    }
}

FrameRunner::~FrameRunner() {
    if (until_) Log::RemoveSink(until_);
}

void FrameRunner::BeginInput(double dt) {
    // The first frame waits on shader compiles and uploads; the frames after it show a stall.
    if (framesRun_ >= 2) longestFrame_ = std::max(longestFrame_, frameSeconds_);
    // Until this reset the sum still belongs to the previous frame, Present included, which is why
    // the longest frame is updated here and not at the end of Run.
    frameSeconds_ = 0.0;
    phaseStart_ = Clock::now();
    World& world = context_.world;
    world.input().BeginFrame(world.time() + dt);
    if (script_) script_->Apply(world.frameCount(), world.input());
}

void FrameRunner::EndPhase(Phase phase) {
    auto now = Clock::now();
    double seconds = std::chrono::duration<double>(now - phaseStart_).count();
    phaseSeconds_[phase] += seconds;
    frameSeconds_ += seconds;
    phaseStart_ = now;
}

void FrameRunner::Run(double dt, const std::function<void()>& render) {
    World& world = context_.world;
    // Feeders see the script's events already applied, and their cost counts as input.
    for (auto& feed : context_.inputFeeders) feed(world);
    EndPhase(kInput);
    world.Update(dt);
    EndPhase(kUpdate);
    if (render) render();
    EndPhase(kRender);
    world.EndFrame();
    Log::Flush();
    EndPhase(kEnd);
    ++framesRun_;
}

void FrameRunner::Present(const std::function<void()>& swap) {
    // Restarts the clock, so that time spent between Run and the swap is charged to no phase.
    phaseStart_ = Clock::now();
    swap();
    EndPhase(kPresent);
}

bool FrameRunner::shouldStop() const {
    const Options& o = context_.options;
    World& world = context_.world;
    if (world.quitRequested() || StopSignals::Received()) return true;
    if (until_ && until_->reached) return true;
    if (o.frames && framesRun_ >= *o.frames) return true;
    // The tolerance absorbs rounding in the summed clock: ten steps of 0.1 add up to slightly less
    // than 1.0 and would otherwise cost an extra frame.
    if (o.seconds && world.time() + 1e-9 >= *o.seconds) return true;
    return false;
}

// True only when a text was asked for and never logged, so a run without one can't miss it.
bool FrameRunner::untilMissed() const { return until_ && !until_->reached; }

std::string FrameRunner::StatsReport(double wallSeconds) const {
    // At least 1, so a run that ended before its first frame doesn't divide by zero.
    double frames = framesRun_ > 0 ? static_cast<double>(framesRun_) : 1.0;
    auto ms = [&](Phase p) { return phaseSeconds_[p] * 1000.0 / frames; };
    double busy = 0.0;
    for (int p = 0; p < kPhaseCount; ++p) busy += ms(static_cast<Phase>(p));
    // Busy is the frame without the pacer's sleep; the longest leaves out the first, which waits on shader
    // compiles and uploads.
    std::string report = fmt::format(
        "frames {}\ngame seconds {:.3f}\nwall seconds {:.3f}\nms per frame: input {:.3f}, update {:.3f}, "
        "render {:.3f}, end {:.3f}, present {:.3f}, busy {:.3f}\nlongest busy frame {:.3f} ms",
        framesRun_, context_.world.time(), wallSeconds, ms(kInput), ms(kUpdate), ms(kRender), ms(kEnd),
        ms(kPresent), busy, 1000.0 * std::max(longestFrame_, framesRun_ >= 2 ? frameSeconds_ : 0.0));
    // The physics line appears only if the world has that service.
    if (const auto* physics = context_.world.FindService<Physics>()) {
        report += fmt::format("\nbullet steps {}, bullet seconds {:.3f}", physics->bulletSteps(),
                              physics->bulletSeconds());
    }
    return report;
}

}  // namespace engine
