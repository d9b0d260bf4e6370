#include "platform/render/CamerasSnapshot.h"

#include <algorithm>

namespace engine {

std::vector<Camera*> CamerasInDrawOrder(World& world) {
    std::vector<Camera*> cameras;
    for (Camera* camera : world.FindObjectsOfType<Camera>()) {
        if (camera->isActiveAndEnabled()) cameras.push_back(camera);
    }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return cameras;
}

nlohmann::json CamerasSnapshot(World& world) {
    nlohmann::json list = nlohmann::json::array();
    for (Camera* camera : CamerasInDrawOrder(world)) {
        const ViewportRect& r = camera->rect;
        list.push_back({{"name", camera->name()},
                        {"depth", camera->depth},
                        {"viewport", {r.x, r.y, r.width, r.height}},
                        {"aspect", camera->aspect()}});
    }
    return list;
}

}  // namespace engine
