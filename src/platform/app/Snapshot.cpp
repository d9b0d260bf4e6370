#include "platform/app/Snapshot.h"

#include <functional>

#include "platform/fade/ScreenFade.h"
#include "platform/render/CamerasSnapshot.h"
#include "platform/services/ServicesSnapshot.h"
#include "platform/store/KeyValueStore.h"

namespace engine {
namespace {

nlohmann::json Vec(const glm::vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

void AddObject(GameObject& object, const std::string& parentPath, nlohmann::json& out) {
    std::string path = parentPath.empty() ? object.name() : parentPath + "/" + object.name();
    nlohmann::json entry;
    entry["name"] = object.name();
    entry["path"] = path;
    entry["active"] = object.activeInHierarchy();
    entry["layer"] = object.layer();
    entry["static"] = object.isStatic();
    entry["position"] = Vec(object.transform().position());
    entry["local_position"] = Vec(object.transform().localPosition());
    nlohmann::json components = nlohmann::json::array();
    for (const auto& c : object.components()) {
        if (c->isDestroyed()) continue;
        components.push_back(c->TypeName());
        if (const std::string* text = c->SnapshotText()) entry["text"] = *text;
    }
    entry["components"] = components;
    out.push_back(entry);
    for (Transform* child : object.transform().children()) AddObject(child->gameObject(), path, out);
}

}  // namespace

nlohmann::json MakeSnapshot(AppContext& context) {
    World& world = context.world;
    nlohmann::json snapshot;
    snapshot["scene"] = world.sceneName();
    snapshot["frame"] = world.frameCount();
    snapshot["time"] = world.time();
    nlohmann::json objects = nlohmann::json::array();
    for (GameObject* root : world.Roots()) AddObject(*root, "", objects);
    snapshot["objects"] = objects;
    nlohmann::json store = nlohmann::json::object();
    if (KeyValueStore::HasCurrent()) {
        for (const auto& entry : KeyValueStore::Current().List()) {
            if (entry.kind == KeyValueStore::Kind::Int) {
                store[entry.key] = entry.number;
            } else {
                store[entry.key] = entry.text;
            }
        }
    }
    snapshot["store"] = store;
    snapshot["cameras"] = CamerasSnapshot(world);
    const ScreenFade* fade = world.FindService<ScreenFade>();
    snapshot["fade"] = {{"alpha", fade ? fade->alpha() : 0.0f}};
    snapshot["services"] = ServicesSnapshot(world);
    for (auto& section : context.snapshotSections) section(snapshot);
    return snapshot;
}

}  // namespace engine
