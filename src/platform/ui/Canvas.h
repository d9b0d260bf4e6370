#pragma once

#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

class GameObject;
class Transform;
class World;

// A rectangle of screen pixels, origin at the lower-left corner, y up.
struct ScreenArea {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};

// The root of the 2D UI. Its children are placed in design pixels (480 × 800, origin at the centre, y up);
// one world unit is 400 design pixels, so the design height spans world y −1 … 1.
//
// On screen the design rectangle is scaled to fit the screen and centred, as the fixed-aspect camera
// letterboxes the 3D view: that safe area holds the whole canvas on any screen, and design pixels stay
// square.
class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
  public:
    static constexpr float kDesignWidth = 480.0f;
    static constexpr float kDesignHeight = 800.0f;
    static constexpr float kPixelsPerUnit = 400.0f;

    // A canvas object at the world origin, scaled so that its children's local positions are design pixels.
    static GameObject& Create(World& world, const std::string& name = "Canvas");

    // Screen pixels per design pixel for the world's screen size.
    static float Scale(const World& world);
    // Screen pixels have their origin at the lower-left corner with y up, as pointer input has them.
    static glm::vec2 DesignToScreen(const World& world, glm::vec2 design);
    static glm::vec2 ScreenToDesign(const World& world, glm::vec2 screen);
    // The design rectangle on the screen; the canvas draws nothing outside it.
    static ScreenArea SafeArea(const World& world);

    // Where an object sits on its canvas, in design pixels; an object under no canvas reads its world
    // position as design pixels.
    static glm::vec2 DesignPosition(const Transform& transform);
    // The active objects of every canvas, in drawing order: each canvas after the previous one, parents
    // before their children, siblings in order. The canvas objects themselves are not included.
    static std::vector<GameObject*> DrawOrder(const World& world);
    // The active objects of one subtree, root first, in drawing order.
    static std::vector<GameObject*> Subtree(GameObject& root);
};

}  // namespace engine
