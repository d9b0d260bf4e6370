#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

#include "TestWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Interpolated.h"
#include "platform/render/Interpolation.h"

using namespace engine;

namespace {

constexpr float kSpeed = 3.0f;

// Moves its object a fixed way every physics step, as the follow cameras do.
class StepMover : public Component {
    ENGINE_COMPONENT(StepMover)
  public:
    void OnPhysicsStep() override { transform().setPosition(transform().position() + glm::vec3(0, 0, 0.1f)); }
};

// A ball rolling at a steady speed with nothing to stop it, a mesh hanging under it, and a stepped follower.
class InterpolationTest : public ::testing::Test {
  protected:
    InterpolationTest() {
        t.Load("s", [](World& w) {
            GameObject& ball = w.CreateObject("Ball");
            ball.AddComponent<SphereCollider>();
            auto& body = ball.AddComponent<RigidBody>();
            body.setUseGravity(false);
            body.setVelocity({kSpeed, 0, 0});
            ball.AddComponent<Interpolated>();
            w.CreateObject("Marker", &ball).transform().setLocalPosition({0, 1, 0});
            GameObject& follower = w.CreateObject("Follower");
            follower.AddComponent<StepMover>();
            follower.AddComponent<Interpolated>();
        });
        t.Frames(3);
    }
    const Interpolation& interpolation() { return *t.world.FindService<Interpolation>(); }
    Transform& Of(const char* name) { return t.world.Find(name)->transform(); }
    // The drawn x of the ball over a run of frames of `dt`.
    std::vector<float> DrawnX(int frames, double dt) {
        std::vector<float> xs;
        for (int i = 0; i < frames; ++i) {
            t.Frames(1, dt);
            xs.push_back(interpolation().DrawnPose(Of("Ball")).position.x);
        }
        return xs;
    }

    TestWorld t;
};

// The largest difference of a frame's displacement from their mean, as a fraction of the mean.
float Unevenness(const std::vector<float>& positions) {
    std::vector<float> steps;
    for (size_t i = 1; i < positions.size(); ++i) steps.push_back(positions[i] - positions[i - 1]);
    float mean = std::accumulate(steps.begin(), steps.end(), 0.0f) / static_cast<float>(steps.size());
    float worst = 0.0f;
    for (float step : steps) worst = std::max(worst, std::abs(step - mean));
    return worst / mean;
}

}  // namespace

// Physics steps at 50 Hz; without the blend one frame in six at 60 Hz would show no motion at all.
TEST_F(InterpolationTest, ASteadyRollMovesEvenlyFrameByFrameAtCommonDisplayRates) {
    for (double hertz : {60.0, 120.0, 144.0, 30.0}) {
        SCOPED_TRACE(hertz);
        std::vector<float> drawn = DrawnX(120, 1.0 / hertz);
        EXPECT_LT(Unevenness(drawn), 0.01f);
        EXPECT_NEAR(drawn.back() - drawn.front(), kSpeed * 119 / hertz, 1e-3);
    }
    std::vector<float> stepped;
    for (int i = 0; i < 12; ++i) {
        t.Frames(1);
        stepped.push_back(Of("Ball").position().x);
    }
    EXPECT_NEAR(Unevenness(stepped), 1.0f, 0.01f) << "the stepped pose stands still every sixth frame";
}

// Drawn one step behind the stepped pose, between it and the one before; logic keeps the stepped one.
TEST_F(InterpolationTest, TheDrawnPoseLiesBetweenTheLastTwoStepsAndCarriesWhatHangsUnderIt) {
    t.Frames(1);
    const float x = Of("Ball").position().x;
    const float drawn = interpolation().DrawnPose(Of("Ball")).position.x;
    EXPECT_LE(drawn, x);
    EXPECT_GE(drawn, x - kSpeed * World::kFixedStep - 1e-5f);
    EXPECT_NEAR(interpolation().DrawnPose(Of("Marker")).position.x, drawn, 1e-5);
    EXPECT_NEAR(interpolation().DrawnMatrix(Of("Marker"))[3].y, 1.0f, 1e-5);
    EXPECT_NEAR(interpolation().DrawnMatrix(Of("Marker"))[3].x, drawn, 1e-5);

    const float z = Of("Follower").position().z;
    const float drawnZ = interpolation().DrawnPose(Of("Follower")).position.z;
    EXPECT_LE(drawnZ, z);
    EXPECT_GE(drawnZ, z - 0.1f - 1e-5f);
}

// A move by code (a reset, a respawn) is drawn where it puts the object, at once and without a sweep.
TEST_F(InterpolationTest, AMoveOutsideThePhysicsStepsIsDrawnAtOnce) {
    Of("Ball").setPosition({50, 0, 0});
    EXPECT_EQ(interpolation().DrawnPose(Of("Ball")).position, glm::vec3(50, 0, 0));
    t.Frames(1);
    const float drawn = interpolation().DrawnPose(Of("Ball")).position.x;
    EXPECT_GE(drawn, 50.0f);
    EXPECT_LE(drawn, Of("Ball").position().x);
}

TEST_F(InterpolationTest, AHeldClockHoldsThePicture) {
    t.Frames(1);
    const glm::vec3 drawn = interpolation().DrawnPose(Of("Ball")).position;
    t.world.HoldClock("pause");
    t.Frames(5);
    EXPECT_EQ(interpolation().DrawnPose(Of("Ball")).position, drawn);
}

namespace {

// Sends its ball far off on the first contact, as a goal return does from the ball's contact handler.
class Respawner : public Component {
    ENGINE_COMPONENT(Respawner)
  public:
    bool done = false;
    void OnContactBegin(const Collision&) override {
        if (std::exchange(done, true)) return;
        transform().setPosition({0, 20, 40});
        GetComponent<RigidBody>()->setVelocity(glm::vec3(0));
    }
};

}  // namespace

TEST(Interpolation, ARespawnFromAContactHandlerIsDrawnAtOnce) {
    TestWorld t;
    t.Load("s", [](World& w) {
        GameObject& floor = w.CreateObject("Floor");
        floor.AddComponent<SphereCollider>().setRadius(5.0f);
        floor.setStatic(true);
        floor.transform().setPosition({0, -5, 0});
        GameObject& ball = w.CreateObject("Ball");
        ball.transform().setPosition({0, 0.8f, 0});
        ball.AddComponent<SphereCollider>();
        ball.AddComponent<RigidBody>();
        ball.AddComponent<Interpolated>();
        ball.AddComponent<Respawner>();
    });
    Transform& ball = t.world.Find("Ball")->transform();
    const auto& interpolation = *t.world.FindService<Interpolation>();
    for (int i = 0; i < 120 && !t.world.Find("Ball")->GetComponent<Respawner>()->done; ++i) t.Frames(1);
    ASSERT_TRUE(t.world.Find("Ball")->GetComponent<Respawner>()->done);
    EXPECT_EQ(interpolation.DrawnPose(ball).position, ball.position()) << "no sweep across the course";
}
