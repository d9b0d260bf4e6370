/*
 * Runs one Bullet world and keeps it in agreement with the game's objects. Components get their
 * body from BodyOf and report changes through Queue and Left; Prepare turns these into rebuilds or
 * moves just before a step or a ray needs them. FixedStep has a fixed order: Prepare, forces,
 * Bullet's step, poses back to the objects, contact events last. A body that leaves while touching
 * something waits in retired_ until its contacts have ended. Raycast takes a cheaper path when the
 * caller wants no hit details.
 */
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
#include "platform/physics/Shapes.h"

namespace engine {
namespace {

// Whether anything lies on the ray at all; the first hit ends the search (the ball asks every frame).
struct AnyRayResult : btCollisionWorld::RayResultCallback {
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool) override {
        m_collisionObject = result.m_collisionObject;
        // A closest fraction of zero leaves no room for a nearer hit, so the rest of the shape can
        // be skipped.
        m_closestHitFraction = 0;
        return 0;
    }
};

// The segment from `from` to `to` enters the box of these half extents about the origin; a segment that
// starts inside does not, as with Bullet's own ray test.
bool SegmentEntersBox(const btVector3& from, const btVector3& to, const btVector3& half) {
    // Enter and leave bound the part of the segment, as fractions of its length, that lies within
    // the slabs of the axes seen so far.
    btScalar enter = 0;
    btScalar leave = 1;
    bool inside = true;
    for (int axis = 0; axis < 3; ++axis) {
        btScalar start = from[axis];
        btScalar travel = to[axis] - start;
        if (start < -half[axis] || start > half[axis]) inside = false;
        // A segment parallel to this slab is either outside it for good or not limited by it; this
        // also avoids dividing by zero.
        if (travel == 0) {
            if (start < -half[axis] || start > half[axis]) return false;
            continue;
        }
        // With half extent 1, a segment from -3 to 1 gives a = 0.5 and b = 1. Travel the other way
        // gives them in reverse, hence the swap.
        btScalar a = (-half[axis] - start) / travel;
        btScalar b = (half[axis] - start) / travel;
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        if (enter > leave) return false;
    }
    return !inside;
}

bool SegmentEntersSphere(const btVector3& from, const btVector3& to, btScalar radius) {
    btScalar outside = from.length2() - radius * radius;
    // A start inside or on the sphere is no hit, as with the box.
    if (outside <= 0) return false;
    btVector3 travel = to - from;
    btScalar along = -from.dot(travel);
    // The segment leads away from the centre, so its start is its nearest point and that is
    // outside. A segment of zero length also ends here, before the division by length2.
    if (along <= 0) return false;
    btScalar length2 = travel.length2();
    // The nearest point of the segment to the centre, inside the sphere.
    btScalar t = std::min(along / length2, btScalar(1));
    return (from + travel * t).length2() <= radius * radius;
}

// The same for a hull from its face planes: the segment's part behind every plane is left.
bool SegmentEntersHull(const btVector3& from, const btVector3& to, const std::vector<Plane>& faces) {
    // Distances to a plane are positive in front of it and negative behind. A segment going from 2
    // to -2 enters at 2 / 4 = 0.5; one going from -1 to 3 leaves at -1 / -4 = 0.25.
    btScalar enter = 0;
    btScalar leave = 1;
    bool inside = true;
    for (const Plane& face : faces) {
        btScalar start = face.normal.dot(from) - face.offset;
        btScalar end = face.normal.dot(to) - face.offset;
        if (start > 0) inside = false;
        if (start > 0 && end > 0) return false;
        if (start > 0 && end <= 0) enter = std::max(enter, start / (start - end));
        if (start <= 0 && end > 0) leave = std::min(leave, start / (start - end));
        if (enter > leave) return false;
    }
    // Without faces nothing would have cut the segment, so an empty list has to be refused
    // explicitly.
    return !inside && !faces.empty();
}

// The broadphase's candidates along a ray until one is hit: boxes, hulls and spheres (the floors under the
// ball's ground probe) in closed form, other shapes by Bullet's general test.
class AnyHitAlongRay : public btBroadphaseRayCallback {
  public:
    // Fills the fields Bullet's broadphase reads for its own box tests. The points must differ, or
    // there is no direction to normalize; Raycast refuses zero lengths beforehand.
    AnyHitAlongRay(const btVector3& from, const btVector3& to) : from_(from), to_(to) {
        btVector3 direction = (to - from).normalized();
        for (int axis = 0; axis < 3; ++axis) {
            // A large number stands in for the infinite inverse of a zero component.
            m_rayDirectionInverse[axis] =
                direction[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[axis];
            m_signs[axis] = m_rayDirectionInverse[axis] < 0;
        }
        // The direction has length one, so this is the length of the segment.
        m_lambda_max = direction.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        // Any hit will do, so candidates offered after the first are not tested.
        if (hit_) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = object->getCollisionShape();
        const btTransform& pose = object->getWorldTransform();
        switch (shape->getShapeType()) {
            case BOX_SHAPE_PROXYTYPE: {
                // The segment is moved into the shape's frame, where the box is aligned with the
                // axes and the hull's planes are stored.
                btTransform toLocal = pose.inverse();
                hit_ = SegmentEntersBox(toLocal * from_, toLocal * to_,
                                        static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
                break;
            }
            case CONVEX_HULL_SHAPE_PROXYTYPE: {
                btTransform toLocal = pose.inverse();
                hit_ = SegmentEntersHull(toLocal * from_, toLocal * to_,
                                         static_cast<const HullShape*>(shape)->faces());
                break;
            }
            case SPHERE_SHAPE_PROXYTYPE:
                // A sphere looks the same from every side, so removing its position is enough and
                // its rotation can be ignored.
                hit_ = SegmentEntersSphere(from_ - pose.getOrigin(), to_ - pose.getOrigin(),
                                           static_cast<const btSphereShape*>(shape)->getRadius());
                break;
            default: {
                AnyRayResult any;
                btTransform from(btMatrix3x3::getIdentity(), from_);
                btTransform to(btMatrix3x3::getIdentity(), to_);
                btCollisionWorld::rayTestSingle(from, to, object, shape, pose, any);
                hit_ = any.hasHit();
            }
        }
        return !hit_;
    }

    bool hit() const { return hit_; }

  private:
    btVector3 from_;
    btVector3 to_;
    bool hit_ = false;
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
            // Bytes are taken by shifting, lowest first, so the hash does not depend on the
            // machine's byte order.
            hash_ ^= (word >> shift) & 0xffu;
            hash_ *= 1099511628211ull;
        }
    }
    // A NaN's sign and payload are the hardware's choice, and differ between platforms.
    void Add(btScalar value) {
        uint32_t bits = 0x7fc00000u;
        // The exact bits are hashed: 0 and -0 compare equal but give different hashes.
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
    // Clears the components' pointers to their bodies and to this service, so that a collider
    // destroyed later finds no body in Leave and does not reach into freed memory.
    for (auto& body : bodies_) body->Orphan();
    bodies_.clear();
}

PhysicsBody& Physics::BodyOf(GameObject& object) {
    auto it = bodyOf_.find(&object);
    if (it != bodyOf_.end()) return *it->second;
    // Serials are handed out in order of creation and not reused when a body goes, so an object
    // that returns gets a new one. ContactTracker builds its pair keys from them.
    bodies_.push_back(std::make_unique<PhysicsBody>(object, nextSerial_++, *dynamics_, changed_));
    return *(bodyOf_[&object] = bodies_.back().get());
}

void Physics::Queue(PhysicsBody& body) {
    // Invalidate runs even for a body already in the queue, because the caller may be about to
    // free a shape the body has taken up. The flag only prevents a second entry.
    body.Invalidate();
    if (body.queued) return;
    body.queued = true;
    queued_.push_back(&body);
}

void Physics::Left(PhysicsBody& body) {
    if (!body.empty()) return;
    bodyOf_.erase(&body.object());
    // The queue holds plain pointers, so the body must be out of it before it can be destroyed.
    queued_.erase(std::remove(queued_.begin(), queued_.end(), &body), queued_.end());
    auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](const auto& b) { return b.get() == &body; });
    // Ownership is taken out first, then the last body fills the gap. This avoids shifting the
    // vector but changes the order of bodies_.
    std::unique_ptr<PhysicsBody> owned = std::move(*it);
    *it = std::move(bodies_.back());
    bodies_.pop_back();
    owned->Invalidate();
    // The tracker's last pairs still point at this body. It has left the simulation, but it and
    // its object must live until the next update has sent the end events.
    if (owned->contacts > 0) {
        owned->KeepObject();
        retired_.push_back(std::move(owned));
    }
}

void Physics::Prepare() {
    // Changes reported during the loop go into the other list, so the one being walked does not
    // grow. Swapping also keeps both buffers for reuse.
    changing_.swap(changed_);
    for (PhysicsBody* body : changing_) {
        body->changeListed = false;
        // A queued body needs no push, since Build reads the pose itself. A body that could not
        // simply be moved, because its scale changed, is queued for a rebuild below.
        if (!body->queued && !body->PushIfMoved()) Queue(*body);
    }
    changing_.clear();
    for (PhysicsBody* body : queued_) {
        // Reset so that a later Queue can list the body again.
        body->queued = false;
        body->Build();
    }
    queued_.clear();
}

void Physics::FixedStep(float step) {
    Prepare();
    for (auto& body : bodies_) body->ApplyForces();
    auto start = std::chrono::steady_clock::now();
    // With zero substeps Bullet advances once by the given time instead of collecting time for its
    // own fixed steps.
    dynamics_->stepSimulation(step, 0);
    bulletSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++bulletSteps_;
    // Objects take their new poses before the contact events, so handlers see where things are
    // after the step.
    for (auto& body : bodies_) body->Pull();
    // Bodies that left before this step end their contacts in this update and go after it.
    auto gone = std::move(retired_);
    // Bodies retired by the handlers below collect here for the next step, while those in gone
    // live until this function returns.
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
        // Velocities exist only on rigid bodies; for other collision objects the upcast gives
        // null.
        if (const btRigidBody* body = btRigidBody::upcast(&object)) {
            hasher.Add(body->getLinearVelocity());
            hasher.Add(body->getAngularVelocity());
        }
    }
    return hasher.hash();
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float distance, RaycastHit* hit) {
    float length = glm::length(direction);
    // Written as negated comparisons so that NaN is refused as well as zero and negative values.
    if (!(length > 0.0f) || !(distance > 0.0f)) return false;
    // The ray must see objects moved or colliders changed since the last step.
    Prepare();
    btVector3 from = ToBullet(origin);
    // The direction may have any length: (0, -2, 0) with distance 3 ends 3 units below the origin.
    btVector3 to = ToBullet(origin + direction / length * distance);
    if (!hit) {
        AnyHitAlongRay any(from, to);
        broadphase_->rayTest(from, to, any);
        return any.hit();
    }
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    dynamics_->rayTest(from, to, result);
    if (!result.hasHit()) return false;
    hit->point = ToGlm(result.m_hitPointWorld);
    hit->normal = glm::normalize(ToGlm(result.m_hitNormalWorld));
    // The hit fraction runs along the whole segment: 0.25 of a distance of 8 is 2.
    hit->distance = result.m_closestHitFraction * distance;
    hit->gameObject = &static_cast<PhysicsBody*>(result.m_collisionObject->getUserPointer())->object();
    return true;
}

}  // namespace engine
