#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World;

using SceneBuilder = std::function<void(World&)>;

// Named scene builders, registered at start-up.
class SceneRegistry {
  public:
    void Register(const std::string& name, SceneBuilder builder);
    bool Has(const std::string& name) const;
    const SceneBuilder& Get(const std::string& name) const;
    // Where a run starts unless the command line names another scene.
    const std::string& first() const { return first_; }
    void setFirst(std::string name) { first_ = std::move(name); }

  private:
    std::map<std::string, SceneBuilder> builders_;
    std::string first_;
};

// A background load: progress rises to 0.9 and holds there until activation is allowed.
class AsyncLoad {
  public:
    explicit AsyncLoad(std::string scene) : scene_(std::move(scene)) {}
    const std::string& scene() const { return scene_; }
    float progress() const { return progress_; }
    bool allowSceneActivation = false;
    bool isDone() const { return done_; }

  private:
    friend class World;
    std::string scene_;
    float progress_ = 0.0f;
    bool done_ = false;
};

}  // namespace engine
