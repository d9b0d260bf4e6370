#include "platform/physics/Physics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>

#include "platform/core/World.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SeamSmoothingDispatcher.h"

namespace engine {
namespace {

// Whether anything lies on the ray at all: the first hit ends the search (the ball asks every frame).
struct AnyRayResult : btCollisionWorld::RayResultCallback {
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool) override {
        m_collisionObject = result.m_collisionObject;
        m_closestHitFraction = 0;
        return 0;
    }
};

// Bullet's default pools hold 4096 contact manifolds and as many pair algorithms, 4 MB resident from the
// start; a course has a few dozen contacts, and past a pool's end Bullet allocates them one by one.
constexpr int kPooledPairs = 256;

std::unique_ptr<btDefaultCollisionConfiguration> MakeConfiguration() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kPooledPairs;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kPooledPairs;
    return std::make_unique<btDefaultCollisionConfiguration>(info);
}

// FNV-1a, 64 bits.
class StateHasher {
  public:
    void Add(uint32_t word) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash_ ^= (word >> shift) & 0xffu;
            hash_ *= 1099511628211ull;
        }
    }
    // A NaN's sign and payload are the hardware's choice, and differ between platforms.
    void Add(btScalar value) {
        uint32_t bits = 0x7fc00000u;
        if (!std::isnan(value)) std::memcpy(&bits, &value, sizeof bits);
        Add(bits);
    }
    void Add(const btVector3& v) {
        for (int i = 0; i < 3; ++i) Add(v[i]);
    }
    uint64_t hash() const { return hash_; }

  private:
    uint64_t hash_ = 14695981039346656037ull;
};

}  // namespace

Physics::Physics(World& world)
    : world_(world),
      configuration_(MakeConfiguration()),
      dispatcher_(std::make_unique<SeamSmoothingDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          configuration_.get())),
      contacts_(std::make_unique<ContactTracker>()) {
    dynamics_->setGravity(btVector3(0, kGravity, 0));
    // Static bodies only move when code moves them, and then their bounds are updated on the spot.
    dynamics_->setForceUpdateAllAabbs(false);
}

Physics::~Physics() {
    retired_.clear();
    for (auto& body : bodies_) body->Orphan();
    bodies_.clear();
}

PhysicsBody& Physics::BodyOf(GameObject& object) {
    auto it = bodyOf_.find(&object);
    if (it != bodyOf_.end()) return *it->second;
    bodies_.push_back(std::make_unique<PhysicsBody>(object, nextSerial_++, *dynamics_));
    return *(bodyOf_[&object] = bodies_.back().get());
}

void Physics::Queue(PhysicsBody& body) {
    body.Invalidate();
    if (body.queued) return;
    body.queued = true;
    queued_.push_back(&body);
}

void Physics::Left(PhysicsBody& body) {
    if (!body.empty()) return;
    bodyOf_.erase(&body.object());
    queued_.erase(std::remove(queued_.begin(), queued_.end(), &body), queued_.end());
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](const auto& b) { return b.get() == &body; });
    std::unique_ptr<PhysicsBody> owned = std::move(*it);
    *it = std::move(bodies_.back());
    bodies_.pop_back();
    owned->Invalidate();
    if (owned->contacts > 0) {
        owned->KeepObject();
        retired_.push_back(std::move(owned));
    }
}

void Physics::Prepare() {
    for (auto& body : bodies_) {
        if (!body->queued && !body->PushIfMoved()) Queue(*body);
    }
    for (PhysicsBody* body : queued_) {
        body->queued = false;
        body->Build();
    }
    queued_.clear();
}

void Physics::FixedStep(float step) {
    Prepare();
    for (auto& body : bodies_) body->ApplyForces();
    auto start = std::chrono::steady_clock::now();
    dynamics_->stepSimulation(step, 0);
    bulletSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++bulletSteps_;
    for (auto& body : bodies_) body->Pull();
    // Bodies that left before this step end their contacts in this update and go after it.
    auto gone = std::move(retired_);
    retired_.clear();
    contacts_->Update(*dispatcher_, world_);
}

bool Physics::MovedSinceStep(const GameObject& object) const {
    auto it = bodyOf_.find(&object);
    return it != bodyOf_.end() && it->second->movedByCode();
}

int Physics::bodyCount() const { return dynamics_->getNumCollisionObjects(); }

uint64_t Physics::StateHash() const {
    StateHasher hasher;
    const btCollisionObjectArray& objects = dynamics_->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject& object = *objects[i];
        const btTransform& transform = object.getWorldTransform();
        hasher.Add(transform.getOrigin());
        for (int row = 0; row < 3; ++row) hasher.Add(transform.getBasis()[row]);
        hasher.Add(static_cast<uint32_t>(object.getActivationState()));
        if (const btRigidBody* body = btRigidBody::upcast(&object)) {
            hasher.Add(body->getLinearVelocity());
            hasher.Add(body->getAngularVelocity());
        }
    }
    return hasher.hash();
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float distance, RaycastHit* hit) {
    float length = glm::length(direction);
    if (!(length > 0.0f) || !(distance > 0.0f)) return false;
    Prepare();
    btVector3 from = ToBullet(origin);
    btVector3 to = ToBullet(origin + direction / length * distance);
    if (!hit) {
        AnyRayResult any;
        dynamics_->rayTest(from, to, any);
        return any.hasHit();
    }
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    dynamics_->rayTest(from, to, result);
    if (!result.hasHit()) return false;
    hit->point = ToGlm(result.m_hitPointWorld);
    hit->normal = glm::normalize(ToGlm(result.m_hitNormalWorld));
    hit->distance = result.m_closestHitFraction * distance;
    hit->gameObject = &static_cast<PhysicsBody*>(result.m_collisionObject->getUserPointer())->object();
    return true;
}

}  // namespace engine
