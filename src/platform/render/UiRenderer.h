#pragma once

#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/render/UiFont.h"
#include "platform/render/UiShape.h"

struct ImDrawList;

namespace engine {

// Paints the frame's UI layers over the scene with ImGui's draw lists. Needs the window's OpenGL context.
class UiRenderer {
  public:
    UiRenderer(const std::string& fontFile, BakedFont baked);
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    ~UiRenderer();

    void Render(World& world, int width, int height);

  private:
    void Paint(ImDrawList& draw, const UiText& text, float height) const;
    void Paint(ImDrawList& draw, const UiIcon& icon, float height) const;

    UiFont font_;
};

}  // namespace engine
