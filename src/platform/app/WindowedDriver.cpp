#include "platform/app/WindowedDriver.h"

#include <cstdio>

namespace engine {

int RunWindowed(AppContext&, FrameRunner&) {
    std::fprintf(stderr, "flickball: this build has no window yet; use --headless\n");
    return 1;
}

}  // namespace engine
