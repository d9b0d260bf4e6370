/*
 * Two scenes with the same interface, one built from engine objects and one from Bullet's own
 * classes, are run by a single benchmark template that times their Step. Both take their starting
 * positions and velocities from one seeded generator and their floor from one shared mesh, so they
 * begin from the same layout. The template builds a scene, takes one untimed step, then times
 * single steps, calling Restart with the clock paused after each full round.
 */
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"

// The cost of one physics step for balls rolling on a 10,082-triangle floor, through the engine and through
// Bullet alone with the same bodies. Every few seconds of simulation the balls are put back where they
// started, so they are always rolling and on the floor.

namespace {

constexpr float kStep = 0.02f;
// 200 steps of 0.02 s are 4 s, in which a ball at 2 m/s covers 8 m. The outermost of 1000 balls
// starts at 38.75 on an axis, so it stays short of the floor's edge at 50; longer rounds or faster
// balls could run off it.
constexpr int kStepsPerScene = 200;
constexpr float kRadius = 0.5f;

struct BallStart {
    glm::vec3 position;
    glm::vec3 velocity;
};

// Balls on a grid over the middle of the floor, rolling at 1 to 2 m/s in scattered directions.
std::vector<BallStart> Starts(int count) {
    std::vector<BallStart> starts;
    // The smallest square grid that holds them all: 1000 balls give side 32 and spacing 2.5, which
    // puts column 0 at x = -38.75.
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    float spacing = 80.0f / static_cast<float>(side);
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly, so the result is at least 0 and below 1.
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < count; ++i) {
        // Row by row: the column and the row of ball i on the grid.
        const int column = i % side;
        const int row = i / side;
        float x = -40.0f + spacing * (static_cast<float>(column) + 0.5f);
        float z = -40.0f + spacing * (static_cast<float>(row) + 0.5f);
        float angle = 6.2831853f * next();
        float speed = 1.0f + next();
        starts.push_back({{x, kRadius, z}, speed * glm::vec3(std::cos(angle), 0.0f, std::sin(angle))});
    }
    return starts;
}

// The spin of a ball rolling without slipping, whose contact point stands still. Velocity (1, 0,
// 0) gives (0, 0, -2): 2 rad/s at radius 0.5 cancels the 1 m/s at the floor.
glm::vec3 RollingSpin(const glm::vec3& velocity) {
    return glm::cross(glm::vec3(0, 1, 0), velocity) / kRadius;
}

std::shared_ptr<const engine::Mesh> FloorMesh() {
    // 71 cells a side with two triangles each make 10,082. The static keeps one mesh for the whole
    // run.
    static auto mesh = engine::Mesh::FlatFloor(100.0f, 100.0f, 71);
    return mesh;
}

class EngineScene {
  public:
    explicit EngineScene(int balls) : physics_(world_.Service<engine::Physics>()), starts_(Starts(balls)) {
        auto& floor = world_.CreateObject("Floor");
        floor.setStatic(true);
        floor.AddComponent<engine::MeshFilter>(FloorMesh());
        floor.AddComponent<engine::MeshCollider>();
        for (size_t i = 0; i < starts_.size(); ++i) {
            auto& ball = world_.CreateObject("Ball");
            // No radius is passed, so kRadius has to agree with the collider's default for the
            // start height and spin to fit.
            ball.AddComponent<engine::SphereCollider>();
            balls_.push_back(&ball.AddComponent<engine::RigidBody>());
        }
        Restart();
    }
    void Restart() {
        for (size_t i = 0; i < starts_.size(); ++i) {
            balls_[i]->transform().setPosition(starts_[i].position);
            balls_[i]->transform().setRotation(glm::quat(1, 0, 0, 0));
            balls_[i]->setVelocity(starts_[i].velocity);
            balls_[i]->setAngularVelocity(RollingSpin(starts_[i].velocity));
        }
    }
    void Step() { physics_.FixedStep(kStep); }

  private:
    engine::World world_;
    engine::Physics& physics_;
    std::vector<BallStart> starts_;
    std::vector<engine::RigidBody*> balls_;
};

// The same bodies with the same settings, as a plain Bullet program would make them.
class BulletScene {
  public:
    explicit BulletScene(int balls)
        : dispatcher_(&configuration_),
          dynamics_(&dispatcher_, &broadphase_, &solver_, &configuration_),
          sphere_(kRadius),
          starts_(Starts(balls)) {
        dynamics_.setGravity(btVector3(0, -9.81f, 0));
        const engine::Mesh& mesh = *FloorMesh();
        for (const auto& p : mesh.positions) vertices_.insert(vertices_.end(), {p.x, p.y, p.z});
        indices_.assign(mesh.indices.begin(), mesh.indices.end());
        // Bullet keeps these pointers instead of copying the data, so vertices_ and indices_ must
        // be complete here and must not be resized while the shape lives.
        array_ = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(mesh.triangleCount()), indices_.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(mesh.positions.size()), vertices_.data(), static_cast<int>(3 * sizeof(float)));
        floorShape_ = std::make_unique<btBvhTriangleMeshShape>(array_.get(), true);
        Add(0.0f, floorShape_.get(), btVector3(0, 0, 0));
        for (size_t i = 0; i < starts_.size(); ++i) {
            btRigidBody& ball = Add(1.0f, &sphere_, btVector3(0, 0, 0));
            // Bullet scales the spin by (1 - damping)^dt, so this is a decay of exp(-0.05) per
            // second, about 0.999 per step.
            ball.setDamping(0.0f, 1.0f - std::exp(-0.05f));
            ball.setSleepingThresholds(0.1f, 0.2f);
            // Bullet sweeps a ball only when a step moves it more than this 0.25 m; at 2 m/s it
            // moves 0.04 m.
            ball.setCcdMotionThreshold(0.5f * kRadius);
            ball.setCcdSweptSphereRadius(kRadius);
            balls_.push_back(&ball);
        }
        Restart();
    }
    void Restart() {
        for (size_t i = 0; i < starts_.size(); ++i) {
            const BallStart& start = starts_[i];
            btTransform pose(btQuaternion::getIdentity(),
                             btVector3(start.position.x, start.position.y, start.position.z));
            glm::vec3 spin = RollingSpin(start.velocity);
            balls_[i]->setWorldTransform(pose);
            // setWorldTransform leaves the interpolation pose as it was, so that one is moved back
            // as well.
            balls_[i]->setInterpolationWorldTransform(pose);
            balls_[i]->setLinearVelocity(btVector3(start.velocity.x, start.velocity.y, start.velocity.z));
            balls_[i]->setAngularVelocity(btVector3(spin.x, spin.y, spin.z));
            // A ball that had gone to sleep would stay put despite its new velocity.
            balls_[i]->activate(true);
        }
    }
    ~BulletScene() {
        // The world holds raw pointers and bodies_ is destroyed before dynamics_, so the bodies
        // are taken out while both still exist.
        for (auto& body : bodies_) dynamics_.removeRigidBody(body.get());
    }
    // With 0 substeps Bullet advances once by exactly kStep; otherwise it would cut the time into
    // its default 1/60 s steps and the work per call would vary.
    void Step() { dynamics_.stepSimulation(kStep, 0); }

  private:
    btRigidBody& Add(float mass, btCollisionShape* shape, const btVector3& position) {
        btVector3 inertia(0, 0, 0);
        // Mass 0 makes a static body in Bullet. Its inertia stays zero, which the floor needs, as
        // a triangle mesh shape has none to compute.
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        bodies_.push_back(std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape, inertia)));
        btRigidBody& body = *bodies_.back();
        body.setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
        body.setFriction(0.6f);
        body.setRestitution(0.0f);
        dynamics_.addRigidBody(&body);
        return body;
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld dynamics_;
    std::vector<float> vertices_;
    std::vector<int> indices_;
    std::unique_ptr<btTriangleIndexVertexArray> array_;
    std::unique_ptr<btBvhTriangleMeshShape> floorShape_;
    btSphereShape sphere_;
    std::vector<BallStart> starts_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
    std::vector<btRigidBody*> balls_;
};

template <class Scene>
void PhysicsStep(benchmark::State& state) {
    int balls = static_cast<int>(state.range(0));
    Scene scene(balls);
    // The engine builds its shapes at the first step; that is scene loading, not stepping.
    scene.Step();
    int steps = 0;
    for (auto _ : state) {
        if (steps == kStepsPerScene) {
            state.PauseTiming();
            scene.Restart();
            steps = 0;
            state.ResumeTiming();
        }
        scene.Step();
        ++steps;
    }
    state.counters["balls"] = balls;
}

}  // namespace

BENCHMARK_TEMPLATE(PhysicsStep, EngineScene)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(PhysicsStep, BulletScene)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
