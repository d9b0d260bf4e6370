#include "platform/render/Screenshot.h"

#include <stb_image_write.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/core/OutputFile.h"
#include "platform/render/Gl.h"

namespace engine {

std::optional<std::string> SaveScreenshot(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0) return "the window has no pixels";
    const size_t row = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> pixels(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
#ifndef __EMSCRIPTEN__
    // WebGL reads the drawing buffer already and has no entry point for choosing it.
    glReadBuffer(GL_BACK);
#endif
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // OpenGL's rows start at the bottom, a PNG's at the top.
    std::vector<uint8_t> flipped(pixels.size());
    for (int y = 0; y < height; ++y) {
        std::memcpy(&flipped[static_cast<size_t>(y) * row],
                    &pixels[static_cast<size_t>(height - 1 - y) * row], row);
    }
    OutputFile out(path);
    auto write = [](void* file, void* data, int size) {
        static_cast<OutputFile*>(file)->Write({static_cast<const char*>(data), static_cast<size_t>(size)});
    };
    if (!stbi_write_png_to_func(write, &out, width, height, 3, flipped.data(), static_cast<int>(row))) {
        return "the image cannot be encoded";
    }
    return out.Commit();
}

}  // namespace engine
