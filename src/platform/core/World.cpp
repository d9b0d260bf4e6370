#include "platform/core/World.h"

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {

World* current = nullptr;

// Fixed steps are taken from a float accumulator; a step that is due up to rounding is taken.
constexpr double kStepEpsilon = 1e-9;

void Unlink(std::vector<Component*>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](Component* c) { return c->isDestroyed(); }),
               list.end());
}

}  // namespace

World::World() {
    layerNames_[0] = "Default";
    layerNames_[1] = "TransparentFX";
    layerNames_[2] = "Ignore Raycast";
    layerNames_[4] = "Water";
    layerNames_[5] = "UI";
    layerNames_[8] = "Ball";
    layerNames_[9] = "OtherBallDelete";
    current = this;
}

World::~World() {
    building_ = true;  // no hooks while tearing down
    for (auto* subsystem : subsystems_) subsystem->SceneUnloading();
    for (auto& object : objects_) {
        for (auto& c : object->components_) c->destroyed_ = true;
    }
    // Components release their back-end resources in their destructors, while the services still stand.
    objects_.clear();
    subsystems_.clear();
    services_.clear();
    if (current == this) current = nullptr;
}

World& World::Current() {
    if (!current) throw std::logic_error("no world is running");
    return *current;
}

bool World::HasCurrent() { return current != nullptr; }

GameObject& World::CreateObject(const std::string& name, GameObject* parent) {
    auto object = std::make_shared<GameObject>(*this, name, nextObjectId_++);
    objects_.push_back(object);
    IndexName(*object);
    if (parent) object->transform().setParent(&parent->transform());
    return *object;
}

GameObject& World::Instantiate(const GameObject& original, const glm::vec3& position,
                               const glm::quat& rotation) {
    std::function<GameObject&(const GameObject&, GameObject*)> clone =
        [&](const GameObject& source, GameObject* parent) -> GameObject& {
        GameObject& copy = CreateObject(source.name(), parent);
        copy.layer_ = source.layer_;
        copy.static_ = source.static_;
        copy.setActive(source.activeSelf_);
        copy.transform().setLocalPosition(source.transform().localPosition());
        copy.transform().setLocalEulerAngles(source.transform().localEulerAngles());
        copy.transform().setLocalScale(source.transform().localScale());
        for (size_t i = 0; i < source.components_.size(); ++i) {
            const auto& component = source.components_[i];
            if (source.cloners_[i] && !component->destroyed_ && !component->pendingDestroy_) {
                source.cloners_[i](*component, copy);
            }
        }
        for (Transform* child : source.transform().children()) clone(child->gameObject(), &copy);
        return copy;
    };
    // Components of the copy are created once the whole copy stands at its pose.
    bool wasBuilding = std::exchange(building_, true);
    GameObject& root = clone(original, nullptr);
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
    building_ = wasBuilding;
    if (!building_) {
        auto creates = std::exchange(deferredCreates_, {});
        for (Component* c : creates) CallCreate(*c);
    }
    return root;
}

GameObject* World::Find(const std::string& name) const {
    auto it = nameIndex_.find(name);
    if (it == nameIndex_.end()) return nullptr;
    for (GameObject* object : it->second) {
        if (object->activeInHierarchy() && !object->destroyed_) return object;
    }
    return nullptr;
}

void World::IndexName(GameObject& object) { nameIndex_[object.name_].push_back(&object); }

void World::UnindexName(GameObject& object) {
    auto it = nameIndex_.find(object.name_);
    if (it == nameIndex_.end()) return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), &object), list.end());
    if (list.empty()) nameIndex_.erase(it);
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> roots;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& object : objects_) {
            if (object->kept_ == (pass == 0) && !object->transform().parent()) roots.push_back(object.get());
        }
    }
    return roots;
}

void World::Destroy(GameObject& object) {
    if (object.destroyed_) return;
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.destroyed_ = true;
        for (Transform* child : o.transform().children()) mark(child->gameObject());
    };
    mark(object);
    destroyQueue_.push_back(&object);
}

void World::Destroy(Component& component) {
    if (component.pendingDestroy_ || component.destroyed_) return;
    component.pendingDestroy_ = true;
    componentDestroyQueue_.push_back(&component);
}

void World::DontDestroyOnLoad(GameObject& object) {
    GameObject* root = &object;
    while (root->transform().parent()) root = &root->transform().parent()->gameObject();
    std::function<void(GameObject&)> keep = [&](GameObject& o) {
        o.kept_ = true;
        for (Transform* child : o.transform().children()) keep(child->gameObject());
    };
    keep(*root);
}

// A component of the scene being built counts before its OnCreate has run, so that components looking for
// each other while they are created see the whole scene, whatever their order.
bool World::IsLive(const Component& component) const {
    return !component.destroyed_ && !component.pendingDestroy_;
}

void World::Register(Component& component) {
    component.id_ = nextComponentId_++;
    if (component.hooks_ & kHookFrame) frameHooks_.push_back(&component);
    if (component.hooks_ & kHookPhysicsStep) physicsHooks_.push_back(&component);
    if (component.hooks_ & kHookOverlay) overlayHooks_.push_back(&component);
    if (building_) {
        deferredCreates_.push_back(&component);
    } else {
        CallCreate(component);
    }
}

void World::CallCreate(Component& component) {
    if (component.destroyed_) return;
    component.created_ = true;
    Guard(component, "OnCreate", [&] { component.OnCreate(); });
    if (component.isActiveAndEnabled()) ComponentBecameActive(component);
}

void World::ComponentBecameActive(Component& component) {
    if (!component.created_ || component.enabledCalled_ || !component.isActiveAndEnabled()) return;
    component.enabledCalled_ = true;
    Guard(component, "OnEnable", [&] { component.OnEnable(); });
    if (!component.started_ && !component.startQueued_) {
        component.startQueued_ = true;
        startQueue_.push_back(&component);
    }
}

void World::ComponentBecameInactive(Component& component) {
    if (!component.enabledCalled_) return;
    component.enabledCalled_ = false;
    Guard(component, "OnDisable", [&] { component.OnDisable(); });
}

void World::ObjectActivityChanged(GameObject& object, bool active) {
    if (object.destroyed_) return;
    auto components = object.components_;
    for (auto& c : components) {
        if (active) {
            ComponentBecameActive(*c);
        } else {
            ComponentBecameInactive(*c);
        }
    }
}

void World::AddSubsystem(Subsystem& subsystem, int order) {
    subsystemOrder_.emplace_back(order, &subsystem);
    std::stable_sort(subsystemOrder_.begin(), subsystemOrder_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    subsystems_.clear();
    for (auto& [o, s] : subsystemOrder_) subsystems_.push_back(s);
}

const std::string& World::LayerToName(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < 32 ? layerNames_[layer] : none;
}

int World::NameToLayer(const std::string& name) const {
    for (int i = 0; i < 32; ++i) {
        if (!name.empty() && layerNames_[i] == name) return i;
    }
    return -1;
}

void World::OpenURL(const std::string& url) {
    if (linkOpener) {
        linkOpener(url);
    } else {
        Log::Info("open link: " + url);
    }
}

void World::Frame(double dt) {
    Update(dt);
    EndFrame();
}

void World::Update(double dt) {
    Log::SetFrame(frame_);
    frameDuration_ = dt;
    deltaTime_ = static_cast<float>(dt);
    RunStarts();
    for (auto* subsystem : std::vector<Subsystem*>(subsystems_)) subsystem->BeginFrame();
    RunPhysics(dt);
    RunHook(frameHooks_, kHookFrame);
    routines_.ResumeFrame(frame_, time_);
    for (auto* subsystem : std::vector<Subsystem*>(subsystems_)) subsystem->LateFrame(deltaTime_);
}

void World::EndFrame() {
    for (auto& load : asyncLoads_) {
        if (load->progress_ < 0.9f) load->progress_ = 0.9f;
    }
    routines_.ResumeEndOfFrame(frame_, time_);
    FlushDestroyed();
    ProcessLoads();
    time_ += frameDuration_;
    ++frame_;
    Log::SetFrame(frame_);
}

void World::RunStarts() {
    auto queue = std::exchange(startQueue_, {});
    std::sort(queue.begin(), queue.end(), [](Component* a, Component* b) { return a->id_ < b->id_; });
    for (Component* c : queue) {
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_) continue;
        if (!c->isActiveAndEnabled()) continue;
        c->started_ = true;
        Guard(*c, "OnStart", [&] { c->OnStart(); });
    }
}

void World::RunHook(std::vector<Component*>& list, Hook hook) {
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c->destroyed_ || !c->started_ || !c->isActiveAndEnabled()) continue;
        switch (hook) {
            case kHookFrame:
                Guard(*c, "OnFrame", [&] { c->OnFrame(); });
                break;
            case kHookPhysicsStep:
                Guard(*c, "OnPhysicsStep", [&] { c->OnPhysicsStep(); });
                break;
            case kHookOverlay:
                Guard(*c, "OnOverlay", [&] { c->OnOverlay(); });
                break;
            default:
                break;
        }
    }
}

void World::RunPhysics(double dt) {
    accumulator_ += std::min(dt, static_cast<double>(kMaxCatchUp));
    while (accumulator_ + kStepEpsilon >= kFixedStep) {
        inPhysics_ = true;
        RunHook(physicsHooks_, kHookPhysicsStep);
        for (auto* subsystem : std::vector<Subsystem*>(subsystems_)) subsystem->FixedStep(kFixedStep);
        inPhysics_ = false;
        accumulator_ -= kFixedStep;
    }
}

void World::DeliverContact(GameObject& object, Hook hook, const Collision& collision) {
    if (object.destroyed_) return;
    auto components = object.components_;
    for (auto& c : components) CallContact(*c, hook, collision);
}

void World::DeliverContactPair(GameObject& a, const Collision& aboutB, GameObject& b, const Collision& aboutA,
                               Hook hook) {
    std::vector<std::pair<std::shared_ptr<Component>, const Collision*>> calls;
    if (!a.destroyed_) {
        for (auto& c : a.components_) calls.emplace_back(c, &aboutB);
    }
    if (!b.destroyed_) {
        for (auto& c : b.components_) calls.emplace_back(c, &aboutA);
    }
    std::stable_sort(calls.begin(), calls.end(),
                     [](const auto& x, const auto& y) { return x.first->id_ < y.first->id_; });
    for (auto& [component, collision] : calls) CallContact(*component, hook, *collision);
}

void World::CallContact(Component& c, Hook hook, const Collision& collision) {
    if (!(c.hooks_ & hook) || !c.isActiveAndEnabled()) return;
    switch (hook) {
        case kHookContactBegin:
            Guard(c, "OnContactBegin", [&] { c.OnContactBegin(collision); });
            break;
        case kHookContactStay:
            Guard(c, "OnContactStay", [&] { c.OnContactStay(collision); });
            break;
        case kHookContactEnd:
            Guard(c, "OnContactEnd", [&] { c.OnContactEnd(collision); });
            break;
        default:
            break;
    }
}

void World::RunOverlay() { RunHook(overlayHooks_, kHookOverlay); }

void World::ComponentGone(Component& component) {
    if (component.enabledCalled_) {
        component.enabledCalled_ = false;
        Guard(component, "OnDisable", [&] { component.OnDisable(); });
    }
    if (component.created_) Guard(component, "OnDestroy", [&] { component.OnDestroy(); });
    component.destroyed_ = true;
    routines_.StopAll(component);
}

void World::DestroyNow(GameObject& root) {
    std::vector<GameObject*> subtree;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        subtree.push_back(&o);
        for (Transform* child : o.transform().children()) collect(child->gameObject());
    };
    collect(root);
    for (GameObject* o : subtree) {
        o->destroyed_ = true;
        for (auto& c : o->components_) {
            if (!c->destroyed_) ComponentGone(*c);
        }
    }
    if (Transform* parent = root.transform().parent()) {
        auto& siblings = parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &root.transform()), siblings.end());
        root.transform().parent_ = nullptr;
    }
    for (GameObject* o : subtree) UnindexName(*o);
}

void World::FlushDestroyed() {
    if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
    while (!componentDestroyQueue_.empty()) {
        auto queue = std::exchange(componentDestroyQueue_, {});
        for (Component* c : queue) {
            if (c->destroyed_) continue;
            ComponentGone(*c);
        }
    }
    while (!destroyQueue_.empty()) {
        auto queue = std::exchange(destroyQueue_, {});
        for (GameObject* o : queue) {
            if (std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == o; }) !=
                objects_.end())
                DestroyNow(*o);
        }
    }
    Unlink(frameHooks_);
    Unlink(physicsHooks_);
    Unlink(overlayHooks_);
    Unlink(startQueue_);
    // Releasing the last owner empties every reference to the destroyed objects and components.
    for (auto& object : objects_) {
        auto& cs = object->components_;
        for (size_t i = cs.size(); i-- > 0;) {
            if (cs[i]->destroyed_) {
                cs.erase(cs.begin() + static_cast<long>(i));
                object->cloners_.erase(object->cloners_.begin() + static_cast<long>(i));
            }
        }
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed_; }),
                   objects_.end());
    routines_.Prune();
}

void World::LoadScene(const std::string& name) {
    if (!scenes_.Has(name)) throw std::invalid_argument("no scene named " + name);
    pendingLoad_ = name;
}

std::shared_ptr<AsyncLoad> World::LoadSceneAsync(const std::string& name) {
    if (!scenes_.Has(name)) throw std::invalid_argument("no scene named " + name);
    auto load = std::make_shared<AsyncLoad>(name);
    asyncLoads_.push_back(load);
    return load;
}

void World::ProcessLoads() {
    std::string next = std::exchange(pendingLoad_, {});
    std::shared_ptr<AsyncLoad> activated;
    for (auto& load : asyncLoads_) {
        if (load->allowSceneActivation && load->progress_ >= 0.9f) {
            activated = load;
            break;
        }
    }
    if (next.empty() && !activated) return;
    if (next.empty()) next = activated->scene_;
    // A scene switch ends every other load that was waiting on the old scene.
    for (auto& load : asyncLoads_) {
        load->progress_ = 1.0f;
        load->done_ = true;
    }
    asyncLoads_.clear();
    LoadSceneNow(next);
}

void World::UnloadScene() {
    for (auto* subsystem : std::vector<Subsystem*>(subsystems_)) subsystem->SceneUnloading();
    for (auto& object : objects_) {
        if (!object->kept_ && !object->transform().parent() && !object->destroyed_) Destroy(*object);
    }
    FlushDestroyed();
}

void World::LoadSceneNow(const std::string& name) {
    scenes_.Get(name);  // an unknown name fails before the old scene goes
    UnloadScene();
    sceneName_ = name;
    BuildScene(name);
}

void World::BuildScene(const std::string& name) {
    building_ = true;
    try {
        scenes_.Get(name)(*this);
    } catch (...) {
        building_ = false;
        deferredCreates_.clear();
        throw;
    }
    building_ = false;
    // Components are created once the builder has set their fields, as scene data would have them.
    auto creates = std::exchange(deferredCreates_, {});
    for (Component* c : creates) CallCreate(*c);
}

}  // namespace engine
