#include "platform/app/WindowedDriver.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "platform/audio/Audio.h"
#include "platform/render/FramePacer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/SdlInput.h"
#include "platform/render/UiRenderer.h"
#include "platform/render/Window.h"

namespace engine {
namespace {

constexpr double kFramesPerSecond = 60.0;

int Fail(const std::string& message) {
    std::fprintf(stderr, "flickball: %s\n", message.c_str());
    return 1;
}

}  // namespace

int RunWindowed(AppContext& context, FrameRunner& runner) {
    World& world = context.world;
    const Options& options = context.options;
    try {
        Window window("flickball", options.width, options.height);
        SceneRenderer scene;
        UiRenderer ui(FLICKBALL_FONT_FILE);
        SdlInput events;
        FramePacer pacer(kFramesPerSecond);
        world.Service<Audio>().OpenDevice();
        bool ranFrame = false;
        while (!runner.ShouldStop()) {
            // A long stall (a dragged window, a slow disk) moves the game on by the catch-up limit at most.
            double dt = std::min(pacer.NextFrame(), static_cast<double>(World::kMaxCatchUp));
            runner.BeginInput();
            glm::ivec2 size = window.DrawableSize();
            events.Pump(world, window.WindowSize(), size);
            world.screenWidth = size.x;
            world.screenHeight = size.y;
            runner.Run(dt, [&] {
                // A minimised window has no pixels to draw.
                if (size.x <= 0 || size.y <= 0) return;
                scene.Render(world, size.x, size.y);
                ui.Render(world, size.x, size.y);
            });
            ranFrame = true;
            if (runner.ShouldStop() && options.screenshotFile) {
                if (auto problem = SaveScreenshot(*options.screenshotFile, size.x, size.y)) {
                    return Fail("cannot write screenshot " + *options.screenshotFile + " (" + *problem + ")");
                }
            }
            window.Present();
        }
        if (options.screenshotFile && !ranFrame) {
            return Fail("no frame ran, so there is no screenshot for " + *options.screenshotFile);
        }
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
    return 0;
}

}  // namespace engine
