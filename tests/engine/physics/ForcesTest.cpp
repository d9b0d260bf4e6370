/*
 * Checks how forces, torques, settings and poses set from code reach a rigid body through the
 * fixed 0.02 s physics step. Forces gather until the next step, act in that step alone and are
 * then spent. Velocities and poses set from code can be read back at once. Expected values come
 * from closed formulas such as force * step / mass, so a changed step length would break them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsScene.h"

using namespace engine;

namespace {

// Runs a callback in each frame's per-frame hook, where the game adds its forces.
class FrameHook : public Component {
    ENGINE_COMPONENT(FrameHook)
  public:
    std::function<void()> onFrame;
    void OnFrame() override {
        // Calling an empty std::function throws, so a hook without a callback does nothing.
        if (onFrame) onFrame();
    }
};

// Without gravity or angular drag, only what a test applies changes the ball's motion. The scene
// owns the body, so the reference must not outlive it.
RigidBody& FloatingBall(PhysicsScene& s, float mass) {
    auto& rb = PhysicsScene::Body(s.Ball({0, 10, 0}));
    rb.setUseGravity(false);
    rb.setMass(mass);
    rb.setAngularDrag(0.0f);
    return rb;
}

}  // namespace

TEST(RigidBodyForces, OneForceFromAFrameChangesVelocityByForceTimesStepOverMass) {
    for (float mass : {1.0f, 2.5f}) {
        PhysicsScene s;
        RigidBody& rb = FloatingBall(s, mass);
        int frame = 0;
        rb.gameObject().AddComponent<FrameHook>().onFrame = [&] {
            if (frame++ == 0) rb.AddForce({35.0f, 0.0f, -70.0f});
        };
        // The hook runs after the frame's physics, so the force waits for the second step. With
        // mass 2.5, x becomes 35 * 0.02 / 2.5 = 0.28.
        s.Steps(2);
        EXPECT_FLOAT_EQ(rb.velocity().x, 35.0f * 0.02f / mass);
        EXPECT_FLOAT_EQ(rb.velocity().z, -70.0f * 0.02f / mass);
        s.Steps(3);
        EXPECT_FLOAT_EQ(rb.velocity().x, 35.0f * 0.02f / mass) << "the force is spent after one step";
    }
}

TEST(RigidBodyForces, ForcesWaitForTheNextStepAndApplyOnceWhenAFrameRunsSeveralSteps) {
    PhysicsScene s;
    RigidBody& rb = FloatingBall(s, 1.0f);
    float push = 10.0f;
    // `push` is captured by reference, so changing it between frames changes what the next hook
    // adds.
    rb.gameObject().AddComponent<FrameHook>().onFrame = [&] { rb.AddForce({push, 0, 0}); };
    s.Frames(1, 0.01);  // no step; the frame adds 10
    EXPECT_EQ(rb.velocity().x, 0.0f);
    push = 20.0f;
    s.Frames(1, 0.01);  // one step applies the 10; the frame adds 20
    EXPECT_FLOAT_EQ(rb.velocity().x, 10.0f * 0.02f);
    push = 0.0f;
    s.Frames(1, 0.04);  // two steps: the 20 counts once
    // 10 * 0.02 + 20 * 0.02 = 0.6. Applying the 20 in both steps would give 1.0.
    EXPECT_FLOAT_EQ(rb.velocity().x, 30.0f * 0.02f);
}

TEST(RigidBodyForces, TorqueChangesSpinByTorqueTimesStepOverInertia) {
    PhysicsScene s;
    RigidBody& rb = FloatingBall(s, 1.0f);
    s.Steps(1);
    rb.AddTorque({0, 25.0f, 0});
    s.Steps(1);
    // A solid sphere of mass 1 and radius 0.5: I = 2/5 · m · r² = 0.1.
    EXPECT_NEAR(rb.angularVelocity().y, 25.0f * 0.02f / 0.1f, 1e-4f);
    EXPECT_NEAR(glm::length(rb.velocity()), 0.0f, 1e-6f);
}

TEST(RigidBodyForces, FreezingStopsTheSpinAndIgnoresTorqueUntilUnfrozen) {
    PhysicsScene s;
    RigidBody& rb = FloatingBall(s, 1.0f);
    rb.setAngularVelocity({0, 5, 0});
    s.Steps(2);
    glm::vec3 euler = rb.transform().eulerAngles();
    rb.FreezeRotation(true);
    // The spin is gone at once, before any step runs.
    EXPECT_EQ(rb.angularVelocity(), glm::vec3(0.0f));
    rb.AddTorque({0, 25, 0});
    s.Steps(3);
    EXPECT_EQ(rb.angularVelocity(), glm::vec3(0.0f));
    EXPECT_EQ(rb.transform().eulerAngles(), euler);
    rb.FreezeRotation(false);
    rb.AddTorque({0, 25, 0});
    s.Steps(1);
    // One torque gives 25 * 0.02 / 0.1 = 5. Had the one added while frozen been kept for later,
    // this would read 10.
    EXPECT_NEAR(rb.angularVelocity().y, 5.0f, 1e-4f);
}

TEST(RigidBodyForces, SettingsAndVelocityTakeEffectBeforeTheFirstStep) {
    PhysicsScene s;
    RigidBody& rb = PhysicsScene::Body(s.Ball({0, 10, 0}));
    rb.setUseGravity(false);
    rb.setVelocity({2, 0, 0});
    EXPECT_EQ(rb.velocity(), glm::vec3(2, 0, 0));
    // 50 steps are one second: 2 m at 2 m/s here, and a gain of 9.81 m/s downwards once gravity is
    // on.
    s.Steps(50);
    EXPECT_NEAR(rb.transform().position().x, 2.0f, 1e-4f);
    EXPECT_FLOAT_EQ(rb.transform().position().y, 10.0f);
    rb.setUseGravity(true);
    s.Steps(50);
    EXPECT_NEAR(rb.velocity().y, -9.81f, 1e-3f);
}

TEST(RigidBodySleep, ARestingBodySleepsWithExactlyZeroVelocityAndAForceWakesIt) {
    PhysicsScene s;
    s.Solid(Mesh::Box({10, 1, 10}), {0, -0.5f, 0}, "Floor");
    RigidBody& rb = PhysicsScene::Body(s.Ball({0, 0.6f, 0}));
    int steps = 0;
    // The cap of 500 steps, ten simulated seconds, turns a body that never sleeps into a failure
    // instead of an endless loop.
    while (!rb.isSleeping() && steps < 500) {
        s.Steps(1);
        ++steps;
    }
    ASSERT_TRUE(rb.isSleeping());
    // Compared exactly, since a sleeping body must have no residual drift.
    EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));
    EXPECT_EQ(rb.angularVelocity(), glm::vec3(0.0f));
    rb.AddForce({35, 0, 0});
    s.Steps(1);
    EXPECT_FALSE(rb.isSleeping());
    EXPECT_GT(rb.velocity().x, 0.5f);
}

TEST(RigidBodyPose, CodeThatMovesTheObjectOrItsParentMovesTheBody) {
    PhysicsScene s;
    auto& holder = s.world.CreateObject("Holder");
    auto& wall = s.Solid(Mesh::Box({1, 1, 1}), {0, 0, 0}, "Wall");
    wall.transform().setParent(&holder.transform());
    RigidBody& rb = PhysicsScene::Body(s.Ball({0, 10, 0}));
    rb.setUseGravity(false);
    rb.setVelocity({1, 0, 0});
    s.Steps(10);
    rb.transform().setPosition({5, 5, 5});
    s.Steps(1);
    // One step at 1 m/s adds 0.02 to the new x of 5.
    EXPECT_NEAR(rb.transform().position().x, 5.02f, 1e-4f) << "moved from where code put it, velocity kept";
    EXPECT_FLOAT_EQ(rb.transform().position().y, 5.0f);

    holder.transform().setPosition({0, 0, 20});
    RaycastHit hit;
    // No step runs between moving the parent and this ray, so the query itself must see the wall's
    // new place. The second ray checks that nothing stays behind at the old one.
    ASSERT_TRUE(s.physics().Raycast({0, 5, 20}, {0, -1, 0}, 10.0f, &hit));
    EXPECT_EQ(hit.gameObject, &wall);
    EXPECT_FALSE(s.physics().Raycast({0, 5, 0}, {0, -1, 0}, 10.0f));
}

TEST(RigidBodyCopies, AnInstantiatedCopyHasItsOwnBody) {
    PhysicsScene s;
    auto& original = s.Ball({0, 10, 0});
    PhysicsScene::Body(original).setUseGravity(false);
    PhysicsScene::Body(original).setMass(3.0f);
    auto& copy = s.world.Instantiate(original, {5, 10, 0}, glm::quat(1, 0, 0, 0));
    RigidBody& rb = PhysicsScene::Body(copy);
    EXPECT_EQ(rb.mass(), 3.0f);
    EXPECT_FALSE(rb.useGravity());
    rb.setVelocity({0, 0, 4});
    s.Steps(5);
    // An exact zero shows that the two bodies share no state; the copy alone moves, 4 * 5 * 0.02 =
    // 0.4.
    EXPECT_EQ(PhysicsScene::Body(original).velocity(), glm::vec3(0.0f));
    EXPECT_EQ(original.transform().position(), glm::vec3(0, 10, 0));
    EXPECT_NEAR(copy.transform().position().z, 0.4f, 1e-4f);
}
