#ifdef __EMSCRIPTEN__
#include "platform/app/BrowserPage.h"

#include <SDL.h>
#include <emscripten.h>

namespace engine {

void OpenLinkInNewTab(const std::string& link) {
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, link.c_str());
}

}  // namespace engine

// The page calls this for the browser's back gesture or button: the phone's back key, pressed and let go.
extern "C" EMSCRIPTEN_KEEPALIVE void flickball_back_key() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLK_AC_BACK;
        event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        SDL_PushEvent(&event);
    }
}
#endif
