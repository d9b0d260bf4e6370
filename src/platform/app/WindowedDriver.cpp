#include "platform/app/WindowedDriver.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>

#include "platform/audio/Audio.h"
#include "platform/core/AssetDir.h"
#include "platform/render/RendererName.h"
#include "platform/render/Screenshot.h"
#include "platform/render/WindowMode.h"

namespace engine {
namespace {

constexpr double kFramesPerSecond = 60.0;
// Physics may catch up for one frame's period of wall time; past it the steps owed are dropped.
constexpr std::chrono::duration<double> kCatchUpWall(1.0 / kFramesPerSecond);

FramePacer MakePacer([[maybe_unused]] const Window& window) {
#ifdef __EMSCRIPTEN__
    // The browser's animation frames pace the loop; a sleep would only stall the page.
    return FramePacer(kFramesPerSecond,
                      {[] { return FramePacer::Clock::now(); }, [](FramePacer::Clock::time_point) {}});
#else
    // With vsync a frame per refresh (120 or 144 on such screens) keeps motion even; without, 60 and a sleep.
    int rate = window.VsyncRate();
    return FramePacer(rate > 0 ? rate : kFramesPerSecond);
#endif
}

MultisampleMode ModeOf(const std::string& option) {
    if (option == "on") return MultisampleMode::On;
    if (option == "off") return MultisampleMode::Off;
    return MultisampleMode::Auto;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "flickball: %s\n", message.c_str());
    return 1;
}

}  // namespace

WindowedDriver::WindowedDriver(AppContext& context, FrameRunner& runner)
    : context_(context),
      runner_(runner),
      window_("flickball", context.options.width, context.options.height),
      ui_(FontFile().string(), BakedFont::OfThisBuild()),
      pacer_(MakePacer(window_)),
      multisampling_(ModeOf(context.options.multisampling), 1.0 / kFramesPerSecond),
      resolution_(1.0 / kFramesPerSecond) {
    multisampling_.SetRenderer(RendererName());
    context_.world.Service<Audio>().OpenDevice();
    std::string icon = AssetPath("icon/flickball.png").string();
    if (!window_.SetIcon(icon)) Log::Warning("cannot read the window icon " + icon);
    auto& mode = context_.world.Service<WindowMode>();
    mode.apply = [this](bool on) { window_.SetFullscreen(on); };
    if (mode.fullscreen()) window_.SetFullscreen(true);
    context_.world.setCatchUpLimit([this] { return FramePacer::Clock::now() >= catchUpEnd_; });
}

WindowedDriver::~WindowedDriver() { context_.world.setCatchUpLimit(nullptr); }

int WindowedDriver::Frame() {
    World& world = context_.world;
    const Options& options = context_.options;
    try {
        // A long stall (a dragged window, a slow disk) moves the game on by the catch-up limit at most.
        double interval = pacer_.NextFrame();
        multisampling_.FrameTook(interval);
        // Once multisampling is off, the 3D scene's resolution follows what the device sustains.
        if (!multisampling_.on()) resolution_.FrameTook(interval);
        double dt = std::min(interval, static_cast<double>(World::kMaxCatchUp));
        runner_.BeginInput(dt);
        catchUpEnd_ =
            FramePacer::Clock::now() + std::chrono::duration_cast<FramePacer::Clock::duration>(kCatchUpWall);
        glm::ivec2 size = window_.drawableSize();
        glm::ivec2 windowSize = window_.windowSize();
        events_.Pump(world, windowSize, size);
        world.screenWidth = size.x;
        world.screenHeight = size.y;
        runner_.Run(dt, [&] {
            // A minimised window has no pixels to draw.
            if (size.x <= 0 || size.y <= 0) return;
            scene_.setMultisampling(multisampling_.on());
            if (windowSize.x > 0)
                resolution_.SetPixelRatio(static_cast<float>(size.x) / static_cast<float>(windowSize.x));
            scene_.setScale(resolution_.scale());
            scene_.Render(world, size.x, size.y);
            ui_.Render(world, size.x, size.y);
        });
        ranFrame_ = true;
        if (runner_.shouldStop() && options.screenshotFile) {
            if (auto problem = SaveScreenshot(*options.screenshotFile, size.x, size.y)) {
                return Fail("cannot write screenshot " + *options.screenshotFile + " (" + *problem + ")");
            }
        }
        runner_.Present([&] { window_.Present(); });
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return 0;
}

int WindowedDriver::Finish() {
    // The window goes with the driver; a later change of mode has nothing to apply to.
    context_.world.Service<WindowMode>().apply = nullptr;
    const auto& screenshot = context_.options.screenshotFile;
    if (screenshot && !ranFrame_) return Fail("no frame ran, so there is no screenshot for " + *screenshot);
    return 0;
}

std::string WindowedDriver::StatsReport() const {
    std::string report =
        multisampling_.on() ? "multisampling on" : "multisampling off (" + multisampling_.reason() + ")";
    report += fmt::format("\n3D scene at {:.2f} of the window's width (floor {:.2f})", resolution_.scale(),
                          resolution_.floor());
    return report;
}

}  // namespace engine
