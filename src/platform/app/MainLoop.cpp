/*
 * Runs the game frame by frame until a frame returns false, then finishes it and passes on its
 * exit code. Normally that is a plain loop; a windowed browser run goes to a callback instead,
 * which then owns the run and deletes it.
 */
#include "platform/app/MainLoop.h"

#include <iostream>

#include "platform/app/RunError.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {

int Drive(GameRun& run) {
    while (run.Frame()) {
    }
    return run.Finish();
}

#ifdef __EMSCRIPTEN__
void Stop(GameRun* run, int code) {
    emscripten_cancel_main_loop();
    delete run;
    EM_ASM(
        {
            if (Module.onGameEnd) Module.onGameEnd($0);
        },
        code);
}

void BrowserFrame(void* argument) {
    auto* run = static_cast<GameRun*>(argument);
    // RunMainLoop has already returned by now, so its caller's handlers cannot catch what a frame
    // throws.
    try {
        if (run->Frame()) return;
        Stop(run, run->Finish());
    } catch (const RunError& e) {
        std::cerr << e.message << std::endl;
        Stop(run, e.code);
    } catch (const std::exception& e) {
        std::cerr << "flickball: " << e.what() << std::endl;
        Stop(run, 1);
    }
}
#endif

}  // namespace

int RunMainLoop(std::unique_ptr<GameRun> run) {
#ifdef __EMSCRIPTEN__
    if (!run->isHeadless()) {
        // The browser calls one frame per animation frame; returning keeps the page's runtime alive.
        emscripten_set_main_loop_arg(BrowserFrame, run.release(), 0, false);
        return 0;
    }
#endif
    return Drive(*run);
}

}  // namespace engine
