/*
 * Keeps scene builders by name: registering a name again replaces its builder, and getting an
 * unknown name throws, while `Has` tests without throwing.
 */
#include "platform/core/Scenes.h"

#include <stdexcept>

namespace engine {

void SceneRegistry::Register(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
}

bool SceneRegistry::Has(const std::string& name) const { return builders_.count(name) > 0; }

const SceneBuilder& SceneRegistry::Get(const std::string& name) const {
    auto it = builders_.find(name);
    if (it == builders_.end()) throw std::invalid_argument("no scene named " + name);
    return it->second;
}

}  // namespace engine
