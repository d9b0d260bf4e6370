#pragma once

#include <string>

#include "platform/core/World.h"
#include "platform/render/UiFont.h"

struct ImDrawList;

namespace engine {

// Draws the 2D layers over the scene with ImGui's draw lists: the canvas, the screen fade, the dialog, the
// service overlays and the debug overlay, in that order. Needs the window's OpenGL context.
class UiRenderer {
public:
    explicit UiRenderer(const std::string& fontFile);
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    ~UiRenderer();

    void Render(World& world, int width, int height);

private:
    UiFont font_;
};

}  // namespace engine
