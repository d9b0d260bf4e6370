/*
 * Lists the drawing cameras as JSON; the viewport is written as set, unclamped, while an aspect
 * not set by hand follows the clamped one.
 */
#include "platform/render/CamerasSnapshot.h"

namespace engine {

nlohmann::json CamerasSnapshot(World& world) {
    nlohmann::json list = nlohmann::json::array();
    for (Camera* camera : Camera::InDrawOrder(world)) {
        const ViewportRect& r = camera->rect;
        list.push_back({{"name", camera->name()},
                        {"depth", camera->depth},
                        {"viewport", {r.x, r.y, r.width, r.height}},
                        {"aspect", camera->aspect()}});
    }
    return list;
}

}  // namespace engine
