/*
 * Asks the current GL context for its renderer name, through JavaScript under Emscripten and
 * glGetString elsewhere, with an empty string when there is none.
 */
#include "platform/render/RendererName.h"

#include "platform/render/Gl.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <array>
#endif

namespace engine {

std::string RendererName() {
#ifdef __EMSCRIPTEN__
    // stringToUTF8 cuts a longer name to fit, closing zero included.
    std::array<char, 256> name{};
    EM_ASM(
        {
            var info = GLctx.getExtension('WEBGL_debug_renderer_info');
            var name =
                info ? GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL) : GLctx.getParameter(GLctx.RENDERER);
            stringToUTF8(String(name || ""), $0, $1);
        },
        name.data(), name.size());
    return name.data();
#else
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? name : "";
#endif
}

}  // namespace engine
