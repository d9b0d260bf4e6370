#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scenes.h"
#include "platform/core/Subsystem.h"
#include "platform/input/Input.h"

namespace engine {

enum class RuntimePlatform { Desktop, Android };

// The running game: every scene object, the frame, time, scenes, routines and the engine's subsystems.
// The newest live world is current; code without a component at hand reaches it through World::Current().
class World {
  public:
    static constexpr float kFixedStep = 0.02f;
    static constexpr float kMaxCatchUp = 0.333f;

    World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();
    static World& Current();
    static bool HasCurrent();

    // Objects.
    GameObject& CreateObject(const std::string& name, GameObject* parent = nullptr);
    // Copies an object with its components and children, without a parent, at a world pose.
    GameObject& Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation);
    // The first active object of that name, through an index.
    GameObject* Find(const std::string& name) const;
    // The first component of a type on an active object, kept objects first, then in creation order.
    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;
    // Takes effect at the end of the frame; children go with their parent.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);
    // Root objects, kept ones first, each group in creation order.
    std::vector<GameObject*> Roots() const;

    // Scenes.
    SceneRegistry& scenes() { return scenes_; }
    const std::string& sceneName() const { return sceneName_; }
    // Replaces the scene at the end of the frame.
    void LoadScene(const std::string& name);
    std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
    // Builds a scene now, replacing the current one (start-up and tests).
    void LoadSceneNow(const std::string& name);

    // Time: the game clock at the start of the frame, and the last frame's duration (the fixed step inside a
    // physics hook).
    double time() const { return time_; }
    float deltaTime() const { return inPhysics_ ? kFixedStep : deltaTime_; }
    // The same, counting the frames while the clock is held too: what the screen fade and the routines of
    // components marked `runsWhenClockStopped` go by.
    double unheldTime() const { return unheldTime_; }
    float unheldDeltaTime() const { return static_cast<float>(unheldFrameDuration_); }
    RoutineClocks routineClocks() const { return {time_, unheldTime_, frameStopped_}; }
    // How far the clock has gone from the last physics step towards the next, 0 … 1: the renderer draws
    // moving bodies that far between their last two poses.
    float stepFraction() const { return static_cast<float>(std::clamp(accumulator_ / kFixedStep, 0.0, 1.0)); }
    int64_t frameCount() const { return frame_; }

    // The game clock stops while anyone holds it (a shown interstitial, the pause menu): frames still count,
    // the engine's services still answer and the screen fade goes on, but time, physics, routines and the
    // frame hooks of components stand still, save those marked `runsWhenClockStopped`. A change takes effect
    // from the next frame.
    void HoldClock(const std::string& holder);
    void ReleaseClock(const std::string& holder);
    bool clockHeld() const { return !clockHolders_.empty(); }

    // One whole frame of `dt` seconds; the driver has filled input() for it. A windowed driver renders
    // between Update (start, physics, frame hooks, routines, late subsystems) and EndFrame.
    void Frame(double dt);
    void Update(double dt);
    void EndFrame();
    // The driver's limit on a frame's physics catch-up besides its count, asked before every step after the
    // first: once it answers true, the steps still owed are dropped and the frame lasts only what was
    // simulated, so a heavy scene slows the game down instead of stalling it. Headless runs set none.
    void setCatchUpLimit(std::function<bool()> reached) { catchUpLimit_ = std::move(reached); }

    Input& input() { return input_; }
    RoutineScheduler& routines() { return routines_; }
    // The engine service of type T (physics, tweens, fade, audio…), made on first use and kept for the
    // world's life. T is constructed from the world; its `kOrder` places it among the services in each frame
    // phase.
    template <class T>
    T& Service();
    template <class T>
    T* FindService() const;

    // Layers 0–31 and their names; the engine names 0 to 5, the game the rest it uses.
    void NameLayer(int layer, std::string name);
    const std::string& LayerToName(int layer) const;
    int NameToLayer(const std::string& name) const;

    // Platform facts.
    RuntimePlatform platform = RuntimePlatform::Desktop;
    int screenWidth = 480;
    int screenHeight = 800;
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Opens a link with the desktop's opener (the link is one argument, never through a shell).
    std::function<void(const std::string&)> linkOpener;
    void OpenURL(const std::string& url);

    // Called for each component hook; lets the engine report a throwing handler without stopping.
    template <class F>
    void Guard(Component& component, const char* hook, F&& call);

    // One contact to both of its objects: their components answer in creation order, whichever object they
    // are on, as frame hooks do. `aboutB` is what a's components learn of b, and the other way round.
    void DeliverContactPair(GameObject& a, const Collision& aboutB, GameObject& b, const Collision& aboutA,
                            Hook hook);
    // Asks components to draw their debug overlay.
    void RunOverlay();

  private:
    // The components that are Ts, in object creation order and then the order they were added, kept from
    // the first look-up of T on as components come and go.
    struct TypeRegistry {
        bool (*matches)(const Component&);
        std::vector<Component*> members;
    };
    template <class T>
    const std::vector<Component*>& Registered() const;
    const std::vector<Component*>& Registered(std::type_index type, bool (*matches)(const Component&)) const;
    static bool CountsAsFound(const Component& component, bool keptPass) {
        const GameObject& object = *component.owner_;
        return object.kept_ == keptPass && object.activeInHierarchy() && !object.destroyed_ &&
               IsLive(component);
    }

    void CallContact(Component& component, Hook hook, const Collision& collision);
    friend class GameObject;
    friend class Component;

    void AddSubsystem(Subsystem& subsystem, int order);
    void Register(Component& component);
    void ComponentBecameActive(Component& component);
    void ComponentBecameInactive(Component& component);
    void ObjectActivityChanged(GameObject& object, bool active);
    void CallCreate(Component& component);
    void RunStarts();
    void RunHook(std::vector<Component*>& list, Hook hook);
    template <class Call>
    void EachSubsystem(Call call);
    void RunPhysics(double dt);
    void DropOwedSteps();
    void FlushDestroyed();
    void DestroyNow(GameObject& object);
    void ComponentGone(Component& component);
    void UnloadScene();
    void BuildScene(const std::string& name);
    friend class Transform;
    void ProcessLoads();
    void IndexName(GameObject& object);
    void UnindexName(GameObject& object);
    GameObject& CloneTree(const GameObject& source, GameObject* parent);
    // A component of the scene being built counts before its OnCreate has run, so that components looking
    // for each other while they are created see the whole scene, whatever their order.
    static bool IsLive(const Component& component) {
        return !component.destroyed_ && !component.pendingDestroy_;
    }

    SceneRegistry scenes_;
    std::string sceneName_;
    std::string pendingLoad_;
    std::vector<std::shared_ptr<AsyncLoad>> asyncLoads_;

    std::vector<std::shared_ptr<GameObject>> objects_;
    std::unordered_map<std::string, std::vector<GameObject*>> nameIndex_;
    mutable std::unordered_map<std::type_index, TypeRegistry> typeRegistries_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    std::vector<Component*> frameHooks_;
    std::vector<Component*> physicsHooks_;
    std::vector<Component*> overlayHooks_;
    std::vector<Component*> startQueue_;
    bool building_ = false;
    std::vector<Component*> deferredCreates_;

    std::vector<std::pair<int, Subsystem*>> subsystemOrder_;
    std::vector<Subsystem*> subsystems_;
    // The outermost pass over the services reuses one list rather than copying them each frame.
    std::vector<Subsystem*> subsystemPass_;
    std::unordered_map<std::type_index, std::unique_ptr<Subsystem>> services_;
    RoutineScheduler routines_;
    Input input_;
    std::array<std::string, 32> layerNames_;

    double time_ = 0.0;
    double unheldTime_ = 0.0;
    double unheldFrameDuration_ = 0.0;
    float deltaTime_ = 0.0f;
    int subsystemPassDepth_ = 0;
    double frameDuration_ = 0.0;
    double accumulator_ = 0.0;
    std::function<bool()> catchUpLimit_;
    int64_t frame_ = 0;
    bool inPhysics_ = false;
    std::vector<std::string> clockHolders_;
    bool frameStopped_ = false;
    bool quitRequested_ = false;
    uint64_t nextObjectId_ = 1;
    uint64_t nextComponentId_ = 1;
};

// Visits an object and its descendants, parents before children, children in order.
template <class F>
void ForEachInSubtree(GameObject& root, F&& visit) {
    visit(root);
    for (Transform* child : root.transform().children()) ForEachInSubtree(child->gameObject(), visit);
}

template <class T>
const std::vector<Component*>& World::Registered() const {
    static_assert(std::is_base_of_v<Component, T>);
    return Registered(typeid(T), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
}

template <class T>
T* World::FindObjectOfType() const {
    const auto& members = Registered<T>();
    for (bool keptPass : {true, false}) {
        for (Component* c : members) {
            if (CountsAsFound(*c, keptPass)) return static_cast<T*>(c);
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType() const {
    const auto& members = Registered<T>();
    std::vector<T*> found;
    for (bool keptPass : {true, false}) {
        for (Component* c : members) {
            if (CountsAsFound(*c, keptPass)) found.push_back(static_cast<T*>(c));
        }
    }
    return found;
}

template <class T>
T& World::Service() {
    auto it = services_.find(typeid(T));
    if (it != services_.end()) return static_cast<T&>(*it->second);
    auto service = std::make_unique<T>(*this);
    T& ref = *service;
    services_.emplace(typeid(T), std::move(service));
    AddSubsystem(ref, T::kOrder);
    return ref;
}

template <class T>
T* World::FindService() const {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
}

template <class F>
void World::Guard(Component& component, const char* hook, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(component.typeName() + "." + hook + ": " + e.what());
    }
}

}  // namespace engine
