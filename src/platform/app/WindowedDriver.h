#pragma once

#include <memory>
#include <string>

#include "platform/app/AppContext.h"
#include "platform/app/FrameRunner.h"
#include "platform/input/SdlInput.h"
#include "platform/render/FramePacer.h"
#include "platform/render/MultisampleChoice.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SceneResolution.h"
#include "platform/render/UiRenderer.h"
#include "platform/render/Window.h"

namespace engine {

// Plays in a window, one frame per call, until it is closed or the runner says stop. Opening the window
// throws when there is none to be had.
class WindowedDriver {
  public:
    WindowedDriver(AppContext& context, FrameRunner& runner);
    WindowedDriver(const WindowedDriver&) = delete;
    WindowedDriver& operator=(const WindowedDriver&) = delete;
    ~WindowedDriver();

    // Returns the exit code so far: 0 while all is well, 1 once a frame failed.
    int Frame();
    // What the run owes at its end (a screenshot needs a frame); returns the exit code.
    int Finish();
    // How the frames were drawn, for the frame statistics.
    std::string StatsReport() const;

  private:
    AppContext& context_;
    FrameRunner& runner_;
    Window window_;
    SceneRenderer scene_;
    UiRenderer ui_;
    SdlInput events_;
    FramePacer pacer_;
    MultisampleChoice multisampling_;
    SceneResolution resolution_;
    FramePacer::Clock::time_point catchUpEnd_;
    bool ranFrame_ = false;
};

}  // namespace engine
