/*
 * Builds a JSON picture of the running game and turns it into text. MakeSnapshot walks the object
 * tree from its roots, then adds the stored records, cameras, fade, services and physics, and
 * finally lets the game's own sections add to the result. SnapshotText writes that out, and only
 * when a string turns out not to be valid UTF-8 does it go through the whole tree, replace the bad
 * bytes and write again.
 */
#include "platform/app/Snapshot.h"

#include <fmt/format.h>

#include <functional>

#include "platform/core/Log.h"
#include "platform/fade/ScreenFade.h"
#include "platform/physics/Physics.h"
#include "platform/render/CamerasSnapshot.h"
#include "platform/services/ServicesSnapshot.h"
#include "platform/store/KeyValueStore.h"

namespace engine {
namespace {

nlohmann::json Vec(const glm::vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }

// Adds the object and then its children, depth first, so a parent comes before its descendants in
// the flat list. The path grows on the way down: a Ball under Course becomes "Course/Ball".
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
        // A destroyed component can still be in the list; it is no longer part of the state.
        if (c->isDestroyed()) continue;
        components.push_back(c->typeName());
        // The entry has one text field, so if several components supply a text, the last one
        // stands.
        if (const std::string* text = c->SnapshotText()) entry["text"] = *text;
    }
    entry["components"] = components;
    out.push_back(entry);
    for (Transform* child : object.transform().children()) AddObject(child->gameObject(), path, out);
}

// Building a JSON string does not check its bytes; dump() does, and throws a type_error on bad
// UTF-8. The attempt itself is the test.
bool IsUtf8(const std::string& text) {
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

// The replacement happens only while dumping, so the text is written out with it and parsed back
// to get a plain string again.
std::string WithReplacements(const std::string& text) {
    auto quoted = nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return nlohmann::json::parse(quoted).get<std::string>();
}

// Stored keys and values come from the file, which anything may have written.
void ReplaceInvalidUtf8(nlohmann::json& value, const std::string& where) {
    // Returns valid text unchanged and logs nothing for it, so the log names only the places that
    // were altered.
    auto clean = [&](const std::string& text, const std::string& at, const char* what) {
        if (IsUtf8(text)) return text;
        std::string replaced = WithReplacements(text);
        Log::Warning("snapshot: the " + std::string(what) + " at " + at +
                     " is not valid UTF-8; its invalid bytes are written as U+FFFD");
        return replaced;
    };
    if (value.is_string()) {
        value = clean(value.get<std::string>(), where, "text");
    } else if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i)
            ReplaceInvalidUtf8(value[i], where + "/" + std::to_string(i));
    } else if (value.is_object()) {
        // A key cannot be changed in place, so the object is built anew and its members are moved
        // over.
        nlohmann::json cleaned = nlohmann::json::object();
        for (auto& [key, member] : value.items()) {
            // The place named in the log gets the cleaned key, so that the warning does not itself
            // carry the invalid bytes.
            std::string name = clean(key, (where + "/").append(WithReplacements(key)), "key");
            ReplaceInvalidUtf8(member, (where + "/").append(name));
            cleaned[name] = std::move(member);
        }
        value = std::move(cleaned);
    }
}

}  // namespace

// Takes the snapshot by value, since the repair changes it. The second dump does not throw over
// UTF-8: by then all keys and strings have been through the replacement.
std::string SnapshotText(nlohmann::json snapshot) {
    try {
        return snapshot.dump(2) + "\n";
    } catch (const nlohmann::json::type_error&) {
        ReplaceInvalidUtf8(snapshot, "");
        return snapshot.dump(2) + "\n";
    }
}

nlohmann::json MakeSnapshot(AppContext& context) {
    World& world = context.world;
    nlohmann::json snapshot;
    snapshot["scene"] = world.sceneName();
    snapshot["frame"] = world.frameCount();
    snapshot["time"] = world.time();
    nlohmann::json objects = nlohmann::json::array();
    for (GameObject* root : world.Roots()) AddObject(*root, "", objects);
    snapshot["objects"] = objects;
    // Starts as an empty object, so "store" is present even when no store is current.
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
    // Without a fade service the screen counts as not faded, and the field is still there with 0.
    snapshot["fade"] = {{"alpha", fade ? fade->alpha() : 0.0f}};
    snapshot["services"] = ServicesSnapshot(world);
    if (const Physics* physics = world.FindService<Physics>()) {
        // The hash goes out as 16 hex digits in a string, because JSON readers that keep numbers
        // as doubles would round large values.
        snapshot["physics"] = {{"bodies", physics->bodyCount()},
                               {"hash", fmt::format("{:016x}", physics->StateHash())}};
    }
    // Run last, so a section sees everything gathered above and can add to it or change it.
    for (auto& section : context.snapshotSections) section(snapshot);
    return snapshot;
}

}  // namespace engine
