/*
 * Maps between design pixels, screen pixels and world positions, and lists UI objects in the order
 * they are drawn. The screen conversions share one uniform scale about the screen centre, while
 * positions on a canvas come from the inverse of its world matrix. Both listings use the same
 * depth-first walk.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <glm/mat4x4.hpp>

#include "platform/core/World.h"

namespace engine {
namespace {

void CollectActive(GameObject& object, std::vector<GameObject*>& out) {
    // An inactive or destroyed object takes its whole subtree out of the list.
    if (!object.activeInHierarchy() || object.isDestroyed()) return;
    out.push_back(&object);
    for (Transform* child : object.transform().children()) CollectActive(child->gameObject(), out);
}

}  // namespace

GameObject& Canvas::Create(World& world, const std::string& name) {
    GameObject& object = world.CreateObject(name);
    object.transform().setLocalScale(glm::vec3(1.0f / kPixelsPerUnit));
    object.AddComponent<Canvas>();
    return object;
}

float Canvas::Scale(const World& world) {
    // The smaller ratio lets both dimensions fit: a 960 × 1200 screen gives min(2, 1.5) = 1.5, so
    // the design covers 720 × 1200 with 120 pixels free on either side.
    return std::min(static_cast<float>(world.screenWidth) / kDesignWidth,
                    static_cast<float>(world.screenHeight) / kDesignHeight);
}

glm::vec2 Canvas::DesignToScreen(const World& world, glm::vec2 design) {
    glm::vec2 centre(static_cast<float>(world.screenWidth) * 0.5f,
                     static_cast<float>(world.screenHeight) * 0.5f);
    return centre + design * Scale(world);
}

glm::vec2 Canvas::ScreenToDesign(const World& world, glm::vec2 screen) {
    glm::vec2 centre(static_cast<float>(world.screenWidth) * 0.5f,
                     static_cast<float>(world.screenHeight) * 0.5f);
    return (screen - centre) / Scale(world);
}

ScreenArea Canvas::SafeArea(const World& world) {
    glm::vec2 half = glm::vec2(kDesignWidth, kDesignHeight) * 0.5f;
    return {DesignToScreen(world, -half), DesignToScreen(world, half)};
}

glm::vec2 Canvas::DesignPosition(const Transform& transform) {
    // The search starts at the parent and stops at the nearest canvas above, so a canvas object is
    // not measured against itself.
    const Transform* canvas = transform.parent();
    while (canvas && !canvas->gameObject().GetComponent<Canvas>()) canvas = canvas->parent();
    glm::vec3 world = transform.position();
    if (!canvas) return glm::vec2(world);
    // Going through the world position takes in the offsets of objects in between. Under a canvas
    // made by Create and left in place, world y 0.5 becomes 200.
    return glm::vec2(glm::inverse(canvas->localToWorldMatrix()) * glm::vec4(world, 1.0f));
}

std::vector<GameObject*> Canvas::DrawOrder(const World& world) {
    std::vector<GameObject*> order;
    for (Canvas* canvas : world.FindObjectsOfType<Canvas>()) {
        for (Transform* child : canvas->transform().children()) CollectActive(child->gameObject(), order);
    }
    return order;
}

std::vector<GameObject*> Canvas::Subtree(GameObject& root) {
    std::vector<GameObject*> order;
    CollectActive(root, order);
    return order;
}

}  // namespace engine
