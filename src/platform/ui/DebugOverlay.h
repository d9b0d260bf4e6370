#pragma once

#include <string>
#include <vector>

namespace engine {

class World;

// One text box of the immediate-mode debug overlay, in overlay pixels (screen pixels, origin top-left, y
// down).
struct OverlayBox {
    float x;
    float y;
    float width;
    float height;
    std::string text;
};

// The immediate-mode debug overlay: components add boxes while they are asked to draw (their OnOverlay), and
// the renderer draws what was collected. Main thread only.
class DebugOverlay {
  public:
    static void Box(float x, float y, float w, float h, const std::string& text);

    // Clears the boxes, asks every component to draw, and returns what they drew.
    static const std::vector<OverlayBox>& Collect(World& world);
    static const std::vector<OverlayBox>& Boxes();
    static void Clear();
};

}  // namespace engine
