#include "platform/app/WindowedDriver.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/audio/Audio.h"
#include "platform/core/AssetDir.h"
#include "platform/render/Screenshot.h"
#include "platform/render/WindowMode.h"

namespace engine {
namespace {

constexpr double kFramesPerSecond = 60.0;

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
      pacer_(MakePacer(window_)) {
    context_.world.Service<Audio>().OpenDevice();
    std::string icon = AssetPath("icon/flickball.png").string();
    if (!window_.SetIcon(icon)) Log::Warning("cannot read the window icon " + icon);
    auto& mode = context_.world.Service<WindowMode>();
    mode.apply = [this](bool on) { window_.SetFullscreen(on); };
    if (mode.fullscreen()) window_.SetFullscreen(true);
}

int WindowedDriver::Frame() {
    World& world = context_.world;
    const Options& options = context_.options;
    try {
        // A long stall (a dragged window, a slow disk) moves the game on by the catch-up limit at most.
        double dt = std::min(pacer_.NextFrame(), static_cast<double>(World::kMaxCatchUp));
        runner_.BeginInput();
        glm::ivec2 size = window_.DrawableSize();
        events_.Pump(world, window_.WindowSize(), size);
        world.screenWidth = size.x;
        world.screenHeight = size.y;
        runner_.Run(dt, [&] {
            // A minimised window has no pixels to draw.
            if (size.x <= 0 || size.y <= 0) return;
            scene_.Render(world, size.x, size.y);
            ui_.Render(world, size.x, size.y);
        });
        ranFrame_ = true;
        if (runner_.ShouldStop() && options.screenshotFile) {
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

}  // namespace engine
