#ifdef __EMSCRIPTEN__
#include "platform/input/PageTouches.h"

#include <emscripten.h>

namespace engine {
namespace {

std::vector<PageTouch>& Waiting() {
    static std::vector<PageTouch> touches;
    return touches;
}

}  // namespace

std::vector<PageTouch> TakePageTouches() {
    std::vector<PageTouch> taken;
    taken.swap(Waiting());
    return taken;
}

}  // namespace engine

// The page calls this for every touch pointer event, coalesced ones included.
extern "C" EMSCRIPTEN_KEEPALIVE void flickball_touch(int kind, int id, float x, float y, double time) {
    if (kind < 0 || kind > static_cast<int>(engine::PageTouch::Kind::Cancel)) return;
    engine::Waiting().push_back({static_cast<engine::PageTouch::Kind>(kind), id, x, y, time});
}
#endif
