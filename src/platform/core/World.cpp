/*
 * Owns the scene objects, drives each frame and switches scenes. `Frame` runs `Update`, which goes
 * through starts, services, physics steps, frame hooks and routines, and then `EndFrame`, which
 * removes what was destroyed and carries out loads. Destruction is queued and flushed later, so
 * that lists and references stay valid while hooks run. Creation hooks are put off in a similar
 * way while a scene or a copy is being built. Flags on each component keep its hooks paired and in
 * order.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/Finite.h"

namespace engine {
namespace {

// Live worlds, oldest first; the last is current. Tests nest worlds, and destroying one brings back the one
// that was current before it.
std::vector<World*>& LiveWorlds() {
    // Made on first use, so a world built during static initialisation finds the list ready.
    static std::vector<World*> worlds;
    return worlds;
}

// Fixed steps are taken from a float accumulator; a step that is due up to rounding is taken.
constexpr double kStepEpsilon = 1e-9;

void Unlink(std::vector<Component*>& list) {
    // Follows each pointer, so lists must be unlinked before the components are freed.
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
    LiveWorlds().push_back(this);
}

World::~World() {
    building_ = true;  // no hooks while tearing down
    for (auto* subsystem : subsystems_) subsystem->SceneUnloading();
    for (auto& object : objects_) {
        // Set directly rather than through `ComponentGone`, so `OnDisable` and `OnDestroy` are not
        // called here.
        for (auto& c : object->components_) c->destroyed_ = true;
    }
    typeRegistries_.clear();
    // Components release their back-end resources in their destructors, while the services still stand.
    objects_.clear();
    subsystems_.clear();
    services_.clear();
    auto& worlds = LiveWorlds();
    // Removed by value rather than popped, so worlds need not be destroyed in reverse order.
    worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
}

World& World::Current() {
    if (LiveWorlds().empty()) throw std::logic_error("no world is running");
    return *LiveWorlds().back();
}

bool World::HasCurrent() { return !LiveWorlds().empty(); }

GameObject& World::CreateObject(const std::string& name, GameObject* parent) {
    auto object = std::make_shared<GameObject>(*this, name, nextObjectId_++);
    // Ids rise and objects are appended, so `objects_` stays in id order; the component registries
    // depend on that.
    objects_.push_back(object);
    IndexName(*object);
    if (parent) object->transform().setParent(&parent->transform());
    return *object;
}

GameObject& World::CloneTree(const GameObject& source, GameObject* parent) {
    GameObject& copy = CreateObject(source.name(), parent);
    copy.layer_ = source.layer_;
    copy.static_ = source.static_;
    copy.setActive(source.activeSelf_);
    copy.transform().CopyLocalPose(source.transform());
    for (const auto& component : source.components_) {
        // A component already on its way out is not copied, nor is one without a cloner.
        if (component->cloner_ && !component->destroyed_ && !component->pendingDestroy_) {
            component->cloner_(*component, copy);
        }
    }
    for (Transform* child : source.transform().children()) CloneTree(child->gameObject(), &copy);
    return copy;
}

GameObject& World::Instantiate(const GameObject& original, const glm::vec3& position,
                               const glm::quat& rotation) {
    // Components of the copy are created once the whole copy stands at its pose.
    bool wasBuilding = std::exchange(building_, true);
    GameObject& root = CloneTree(original, nullptr);
    // The copy has no parent, so these replace the position and rotation taken from the original;
    // its local scale stays.
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
    // Inside a scene builder the flag stays set and the creates remain queued until the builder
    // has finished.
    building_ = wasBuilding;
    if (!building_) {
        // Taken out of the member first, because an `OnCreate` may instantiate again and fill the
        // list anew.
        auto creates = std::exchange(deferredCreates_, {});
        for (Component* c : creates) CallCreate(*c);
    }
    return root;
}

GameObject* World::Find(const std::string& name) const {
    auto it = nameIndex_.find(name);
    if (it == nameIndex_.end()) return nullptr;
    // Among objects of the same name the first one indexed wins, provided it is active and not
    // destroyed.
    for (GameObject* object : it->second) {
        if (object->activeInHierarchy() && !object->destroyed_) return object;
    }
    return nullptr;
}

void World::IndexName(GameObject& object) { nameIndex_[object.name_].push_back(&object); }

void World::UnindexName(GameObject& object) {
    // Searches under the current name, so it must run before the name changes.
    auto it = nameIndex_.find(object.name_);
    if (it == nameIndex_.end()) return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), &object), list.end());
    if (list.empty()) nameIndex_.erase(it);
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> roots;
    // The first pass collects the roots kept across scene loads, the second the scene's own, each
    // in the order of creation.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& object : objects_) {
            if (object->kept_ == (pass == 0) && !object->transform().parent()) roots.push_back(object.get());
        }
    }
    return roots;
}

void World::Destroy(GameObject& object) {
    if (object.destroyed_) return;
    // The whole subtree is marked at once, so `Find` skips it from now on. Only the top is queued,
    // as `DestroyNow` walks down from it.
    ForEachInSubtree(object, [](GameObject& o) { o.destroyed_ = true; });
    destroyQueue_.push_back(&object);
}

void World::Destroy(Component& component) {
    if (component.pendingDestroy_ || component.destroyed_) return;
    // `destroyed_` is left for `ComponentGone`, which calls the last hooks first. This flag only
    // prevents a second entry in the queue.
    component.pendingDestroy_ = true;
    componentDestroyQueue_.push_back(&component);
}

void World::DontDestroyOnLoad(GameObject& object) {
    // `UnloadScene` decides by the root, and a destroyed root takes its subtree along, so a mark
    // on a child alone would not save it.
    GameObject* root = &object;
    while (root->transform().parent()) root = &root->transform().parent()->gameObject();
    ForEachInSubtree(*root, [](GameObject& o) { o.kept_ = true; });
}

const std::vector<Component*>& World::Registered(std::type_index type,
                                                 bool (*matches)(const Component&)) const {
    // The first request for a type scans all objects; later ones return the list that `Register`
    // and `FlushDestroyed` keep up to date. The result refers to the live list, so iterators into
    // it do not survive adding a component.
    auto [it, added] = typeRegistries_.try_emplace(type, TypeRegistry{matches, {}});
    if (added) {
        for (const auto& object : objects_) {
            for (const auto& c : object->components_) {
                if (!c->destroyed_ && matches(*c)) it->second.members.push_back(c.get());
            }
        }
    }
    return it->second.members;
}

void World::Register(Component& component) {
    component.id_ = nextComponentId_++;
    for (auto& [type, registry] : typeRegistries_) {
        if (!registry.matches(component)) continue;
        // Usually the newest of all; a component added to an older object goes among that object's.
        auto at = std::upper_bound(registry.members.begin(), registry.members.end(), &component,
                                   [](const Component* a, const Component* b) {
                                       uint64_t objectA = a->owner_->id(), objectB = b->owner_->id();
                                       return objectA != objectB ? objectA < objectB : a->id_ < b->id_;
                                   });
        // With component 10 on object 3 and component 11 on object 5, a new component 12 on object
        // 3 goes between them, matching the order of a fresh scan.
        registry.members.insert(at, &component);
    }
    // The hook lists, unlike the registries, simply follow the order of registration.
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
    // Set before the hook, so that an activation made inside `OnCreate` is not turned away by
    // `ComponentBecameActive`.
    component.created_ = true;
    Guard(component, "OnCreate", [&] { component.OnCreate(); });
    if (component.isActiveAndEnabled()) ComponentBecameActive(component);
}

void World::ComponentBecameActive(Component& component) {
    if (!component.created_ || component.enabledCalled_ || !component.isActiveAndEnabled()) return;
    // Set before the call, so a nested activation does not run `OnEnable` twice.
    component.enabledCalled_ = true;
    Guard(component, "OnEnable", [&] { component.OnEnable(); });
    // `OnStart` comes once in a component's life; enabling it again does not queue it.
    if (!component.started_ && !component.startQueued_) {
        component.startQueued_ = true;
        startQueue_.push_back(&component);
    }
}

void World::ComponentBecameInactive(Component& component) {
    // Keeps `OnDisable` paired with an earlier `OnEnable`.
    if (!component.enabledCalled_) return;
    component.enabledCalled_ = false;
    Guard(component, "OnDisable", [&] { component.OnDisable(); });
}

void World::ObjectActivityChanged(GameObject& object, bool active) {
    if (object.destroyed_) return;
    // A hook may add components to the object, which could reallocate the list, so the loop goes
    // over a copy.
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
    // Services of equal order stay in the order in which they were added.
    std::stable_sort(subsystemOrder_.begin(), subsystemOrder_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    subsystems_.clear();
    for (auto& [o, s] : subsystemOrder_) subsystems_.push_back(s);
}

const std::string& World::LayerToName(int layer) const {
    static const std::string none;
    return layer >= 0 && layer < 32 ? layerNames_[layer] : none;
}

void World::NameLayer(int layer, std::string name) {
    if (layer < 0 || layer >= 32)
        throw std::out_of_range("layer " + std::to_string(layer) + " is not 0 to 31");
    layerNames_[static_cast<size_t>(layer)] = std::move(name);
}

int World::NameToLayer(const std::string& name) const {
    for (int i = 0; i < 32; ++i) {
        // An empty name is refused, as it would otherwise match the first unnamed layer.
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
    ENGINE_ASSERT_FINITE(dt);
    Update(dt);
    EndFrame();
}

void World::HoldClock(const std::string& holder) {
    // One entry per holder: two holds under the same name end with one release, while different
    // names each need their own.
    if (std::find(clockHolders_.begin(), clockHolders_.end(), holder) == clockHolders_.end())
        clockHolders_.push_back(holder);
}

void World::ReleaseClock(const std::string& holder) {
    clockHolders_.erase(std::remove(clockHolders_.begin(), clockHolders_.end(), holder), clockHolders_.end());
}

// A service may register while a pass runs (Service<T> makes them on first use) and re-sort the list: a pass
// goes over the services as they were when it began.
template <class Call>
void World::EachSubsystem(Call call) {
    std::vector<Subsystem*> nested;
    // The outermost pass reuses a member buffer; a nested pass needs its own, since the outer one
    // is still walking that buffer.
    std::vector<Subsystem*>& pass = subsystemPassDepth_ == 0 ? subsystemPass_ : nested;
    pass.assign(subsystems_.begin(), subsystems_.end());
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(++d) {}
        // Counts down even if a call throws, so that the next pass is again seen as the outermost.
        ~Depth() { --depth; }
    } depth(subsystemPassDepth_);
    for (Subsystem* subsystem : pass) call(*subsystem);
}

void World::Update(double dt) {
    Log::SetFrame(frame_);
    // Read once, so a hold placed or released by a hook counts for starts, physics and hooks from
    // the next frame on.
    frameStopped_ = clockHeld();
    frameDuration_ = frameStopped_ ? 0.0 : dt;
    deltaTime_ = static_cast<float>(frameDuration_);
    unheldFrameDuration_ = dt;
    // Must come before the hooks, because `RunHook` skips components that have not started.
    RunStarts();
    EachSubsystem([](Subsystem& s) { s.BeginFrame(); });
    if (!frameStopped_) RunPhysics(dt);
    RunHook(frameHooks_, kHookFrame);
    routines_.ResumeFrame(frame_, routineClocks());
    // Reads `deltaTime_` only now, since `RunPhysics` may have shortened it.
    EachSubsystem([this](Subsystem& s) { s.LateFrame(deltaTime_); });
}

void World::EndFrame() {
    for (auto& load : asyncLoads_) {
        // A load requested during the end-of-frame routines below is still at 0 when
        // `ProcessLoads` runs, so it cannot activate before the next frame.
        if (load->progress_ < 0.9f) load->progress_ = 0.9f;
    }
    routines_.ResumeEndOfFrame(frame_, routineClocks());
    FlushDestroyed();
    ProcessLoads();
    // The clocks move on only after the frame, by the duration that is left once `RunPhysics` has
    // dropped steps.
    time_ += frameDuration_;
    unheldTime_ += unheldFrameDuration_;
    ++frame_;
    Log::SetFrame(frame_);
}

void World::RunStarts() {
    // Components enabled by an `OnStart` land in the fresh queue and start next frame.
    auto queue = std::exchange(startQueue_, {});
    std::sort(queue.begin(), queue.end(), [](Component* a, Component* b) { return a->id_ < b->id_; });
    for (Component* c : queue) {
        if (frameStopped_ && !c->runsWhenClockStopped) {
            // `startQueued_` stays set, so enabling the component again meanwhile does not queue
            // it twice.
            startQueue_.push_back(c);
            continue;
        }
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_) continue;
        // Dropped from the queue with the flag cleared; `ComponentBecameActive` queues it again
        // when it is next enabled.
        if (!c->isActiveAndEnabled()) continue;
        c->started_ = true;
        Guard(*c, "OnStart", [&] { c->OnStart(); });
    }
}

void World::RunHook(std::vector<Component*>& list, Hook hook) {
    // Hooks may add components and reallocate the list, hence the index. The newcomers are left
    // out of this pass.
    size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (c->destroyed_ || !c->started_ || !c->isActiveAndEnabled()) continue;
        // Overlay hooks run even while the clock is held.
        if (frameStopped_ && !c->runsWhenClockStopped && hook != kHookOverlay) continue;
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
    // With a step of 0.02 and 0.05 gathered, two steps run and 0.01 is carried into the next
    // frame.
    for (int steps = 0; accumulator_ + kStepEpsilon >= kFixedStep; ++steps) {
        // The limit is asked only after a step has run, so a due frame takes at least one.
        if (steps > 0 && catchUpLimit_ && catchUpLimit_()) {
            DropOwedSteps();
            break;
        }
        inPhysics_ = true;
        EachSubsystem([](Subsystem& s) { s.BeforeFixedStep(); });
        RunHook(physicsHooks_, kHookPhysicsStep);
        EachSubsystem([](Subsystem& s) { s.FixedStep(kFixedStep); });
        inPhysics_ = false;
        accumulator_ -= kFixedStep;
    }
}

void World::DropOwedSteps() {
    // With a step of 0.02 and 0.05 left, 0.04 is dropped and 0.01 kept. The frame is shortened by
    // the same 0.04, so the game clock does not run ahead of physics. As one step has already run,
    // the dropped time stays below the frame's duration.
    double owed = std::floor((accumulator_ + kStepEpsilon) / kFixedStep) * kFixedStep;
    accumulator_ = std::max(0.0, accumulator_ - owed);
    frameDuration_ -= owed;
    deltaTime_ = static_cast<float>(frameDuration_);
}

void World::DeliverContactPair(GameObject& a, const Collision& aboutB, GameObject& b, const Collision& aboutA,
                               Hook hook) {
    // Each object's components are in creation order already: merge the two lists. Handlers may add
    // components, which hear from the next contact on; nothing is removed before the end of the frame, so
    // indices stay valid.
    size_t countA = a.destroyed_ ? 0 : a.components_.size();
    size_t countB = b.destroyed_ ? 0 : b.components_.size();
    size_t i = 0;
    size_t j = 0;
    while (i < countA || j < countB) {
        // With ids 4 and 9 on one object and 6 on the other, the calls go 4, 6, 9. Each component
        // hears about the opposite object.
        if (j == countB || (i < countA && a.components_[i]->id_ < b.components_[j]->id_)) {
            CallContact(*a.components_[i++], hook, aboutB);
        } else {
            CallContact(*b.components_[j++], hook, aboutA);
        }
    }
}

void World::CallContact(Component& c, Hook hook, const Collision& collision) {
    // Asked anew for each call, because an earlier handler may have switched the component off.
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
    // Set after the hooks, which therefore still run on a component not marked destroyed.
    component.destroyed_ = true;
    if (component.hooks_ & kContactHooks) --component.owner_->contactListeners_;
    // Comes last, so that routines started by those hooks are stopped as well.
    routines_.StopAll(component);
}

void World::DestroyNow(GameObject& root) {
    std::vector<GameObject*> subtree;
    // Collected first, since the hooks below may change the tree.
    ForEachInSubtree(root, [&](GameObject& o) { subtree.push_back(&o); });
    for (GameObject* o : subtree) {
        o->destroyed_ = true;
        for (auto& c : o->components_) {
            if (!c->destroyed_) ComponentGone(*c);
        }
    }
    if (Transform* parent = root.transform().parent()) {
        auto& siblings = parent->children_;
        // The parent may live on and must not keep a pointer to a transform about to be freed.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &root.transform()), siblings.end());
        root.transform().parent_ = nullptr;
    }
    for (GameObject* o : subtree) UnindexName(*o);
}

void World::FlushDestroyed() {
    if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
    // Hooks may destroy further components, so the queue is taken and emptied until nothing new
    // arrives.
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
            // The queued pointer is only compared, not followed, until it is found among the owned
            // objects.
            if (std::find_if(objects_.begin(), objects_.end(), [&](auto& p) { return p.get() == o; }) !=
                objects_.end())
                DestroyNow(*o);
        }
    }
    Unlink(frameHooks_);
    Unlink(physicsHooks_);
    Unlink(overlayHooks_);
    Unlink(startQueue_);
    for (auto& [type, registry] : typeRegistries_) Unlink(registry.members);
    // Releasing the last owner empties every reference to the destroyed objects and components.
    for (auto& object : objects_) {
        auto& cs = object->components_;
        // Going backwards keeps the indices still to be visited valid after an erase.
        for (size_t i = cs.size(); i-- > 0;) {
            if (cs[i]->destroyed_) cs.erase(cs.begin() + static_cast<long>(i));
        }
    }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed_; }),
                   objects_.end());
    // Runs after the release, when the weak pointers of freed owners have expired.
    routines_.Prune();
}

void World::LoadScene(const std::string& name) {
    if (!scenes_.Has(name)) throw std::invalid_argument("no scene named " + name);
    // The switch waits for the end of the frame; a second request before then replaces the first.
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
        // The earliest request that may activate is taken, though a plain `LoadScene` goes ahead
        // of it.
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
    EachSubsystem([](Subsystem& s) { s.SceneUnloading(); });
    for (auto& object : objects_) {
        // `Destroy` only queues, so the list does not change under this loop. Children go with
        // their roots.
        if (!object->kept_ && !object->transform().parent() && !object->destroyed_) Destroy(*object);
    }
    // Flushed at once, so the old scene's objects are gone before the new builder runs.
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
        // Cleared on failure too, or components added later would wait for an `OnCreate` that
        // nobody calls.
        building_ = false;
        deferredCreates_.clear();
        throw;
    }
    building_ = false;
    // Components are created once the builder has set their fields, as scene data would have them.
    auto creates = std::exchange(deferredCreates_, {});
    // `building_` is already off, so components added by an `OnCreate` are created on the spot.
    for (Component* c : creates) CallCreate(*c);
}

}  // namespace engine
