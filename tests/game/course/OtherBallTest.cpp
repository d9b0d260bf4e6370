/*
 * Checks how obstacle balls appear and disappear: a spawner copies a template on a fixed period,
 * and a ball goes when it has stood still for 2.5 s in all, has dropped below -200 or touches the
 * removal layer. Ball and Box build the objects, and FramesAlive steps the world until a ball has
 * gone. The removal rules act side by side on each ball, so a test of one rule must stay short
 * enough, or keep the ball moving, for the others not to end it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include "TestWorld.h"
#include "common/GameLayers.h"
#include "course/OtherBall.h"
#include "course/OtherBallShot.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "scenes/SceneKit.h"

using namespace engine;

namespace {

class OtherBallTest : public ::testing::Test {
  protected:
    // The layers must exist before Box looks one up by name.
    OtherBallTest() { gamelayers::Register(t.world); }
    // An obstacle ball; without gravity it stays exactly where and how it is put.
    GameObject& Ball(const glm::vec3& position, bool gravity, const std::string& name = "OtherBall") {
        auto& ball = t.world.CreateObject(name);
        ball.transform().setPosition(position);
        ball.AddComponent<SphereCollider>().setRadius(0.4f);
        ball.AddComponent<RigidBody>().setUseGravity(gravity);
        ball.AddComponent<OtherBall>();
        return ball;
    }
    GameObject& Box(const glm::vec3& top, const std::string& layer) {
        auto& box = t.world.CreateObject("Box");
        auto& pad = scenekit::AddBox(t.world, box, "Pad", {4, 0.5f, 4}, glm::vec4(1));
        box.transform().setPosition(top);
        // The layer goes on the pad, not on its parent, because the pad carries the collider that
        // the ball touches.
        pad.setLayer(t.world.NameToLayer(layer));
        pad.AddComponent<MeshCollider>();
        return box;
    }
    // Frames until the object has gone, at most `limit`; the number of frames it lasted.
    int FramesAlive(GameObject& object, int limit, const std::function<void()>& eachFrame = {}) {
        // The object may be destroyed inside the loop, after which the plain reference is no
        // longer usable; the Ref turns false instead. A result equal to limit means that the
        // object outlived the first limit - 1 frames.
        Ref<GameObject> ref = object.ref();
        for (int frame = 0; frame < limit; ++frame) {
            if (eachFrame) eachFrame();
            t.Frames(1);
            if (!ref) return frame + 1;
        }
        return limit;
    }
    TestWorld t;
};

}  // namespace

TEST_F(OtherBallTest, TheSpawnerDropsACopyBelowItselfAtOnceAndEveryPeriod) {
    t.Load("scene_01", [](World& w) {
        auto& bullet = w.CreateObject("Bullet");
        bullet.AddComponent<SphereCollider>().setRadius(0.4f);
        bullet.AddComponent<RigidBody>();
        bullet.AddComponent<OtherBall>();
        // An inactive template neither falls nor turns up in the search for balls below, so only
        // its copies are counted.
        bullet.setActive(false);
        auto& spawner = w.CreateObject("Shooter");
        spawner.transform().setPosition({2, 10, -3});
        spawner.transform().setEulerAngles({0, 90, 0});
        spawner.AddComponent<OtherBallShot>().bullet = bullet.ref();
    });
    std::map<uint64_t, int64_t> made;
    for (int frame = 0; frame < 1850; ++frame) {
        t.Frames(1);
        for (OtherBall* ball : t.world.FindObjectsOfType<OtherBall>()) {
            // emplace succeeds only the first time an id is seen, which records the frame of
            // birth. The size check limits the position checks to the first copy, in the frame it
            // appears and before it has fallen noticeably from 8.5, 1.5 below the spawner.
            if (made.emplace(ball->gameObject().id(), frame).second && made.size() == 1) {
                const Transform& copy = ball->transform();
                EXPECT_EQ(copy.parent(), nullptr);
                EXPECT_NEAR(copy.position().y, 8.5f, 1e-3);
                EXPECT_EQ(copy.position().x, 2.0f);
                EXPECT_EQ(copy.position().z, -3.0f);
                EXPECT_NEAR(copy.eulerAngles().y, 90.0f, 1e-3);
            }
        }
    }
    std::vector<int64_t> frames;
    frames.reserve(made.size());
    for (const auto& [id, frame] : made) frames.push_back(frame);
    // The map is ordered by id, which need not follow the order of creation.
    std::sort(frames.begin(), frames.end());
    // 900 frames are 15 s. The run ends 50 frames after the third copy appears, so that one is
    // still falling.
    EXPECT_EQ(frames, (std::vector<int64_t>{0, 900, 1800}));
    // The falling copies went once below the floor of the world.
    EXPECT_EQ(t.world.FindObjectsOfType<OtherBall>().size(), 1u);
}

TEST_F(OtherBallTest, StillTimeAddsUpAcrossRolls) {
    auto& ball = Ball({0, 0, 0}, false);
    auto* body = ball.GetComponent<RigidBody>();
    t.Frames(90);
    body->setVelocity({2, 0, 0});
    // If the roll reset the still time, the ball would last another 150 frames; if the roll
    // counted as still, only 30. The limit of 200 lets either show.
    t.Frames(30);
    body->setVelocity(glm::vec3(0));
    // 1.5 s still before the roll, so 1.0 s more removes it (give or take the rounding of float frame times).
    EXPECT_NEAR(FramesAlive(ball, 200), 60, 1);
}

TEST_F(OtherBallTest, ATinySpeedIsNotStandingStill) {
    auto& ball = Ball({0, 0, 0}, false);
    auto* body = ball.GetComponent<RigidBody>();
    // The speed is set again before each frame so that no physics step can bring it to zero. 300
    // frames are 5 s, twice the still time that removes a ball.
    EXPECT_EQ(FramesAlive(ball, 300, [&] { body->setVelocity({1e-4f, 0, 0}); }), 300);
}

TEST_F(OtherBallTest, OnlyBelowMinusTwoHundredIsTheBallLost) {
    auto& edge = Ball({0, -200, 0}, false, "Edge");
    auto& below = Ball({5, -200.01f, 0}, false, "Below");
    EXPECT_EQ(FramesAlive(below, 10), 1);
    // Both balls stand still, so the edge ball is watched for 60 frames only, well short of the
    // 150 after which standing still would remove it.
    EXPECT_EQ(FramesAlive(edge, 60), 60);
}

TEST_F(OtherBallTest, TouchingTheRemovalLayerRemovesTheBall) {
    Box({0, 0, 0}, "OtherBallDelete");
    Box({10, 0, 0}, "Default");
    auto& removed = Ball({0, 0.45f, 0}, true, "Removed");
    auto& kept = Ball({10, 0.45f, 0}, true, "Kept");
    EXPECT_LT(FramesAlive(removed, 30), 10);
    // By now at most 40 frames have passed, too few for the still time to remove the kept ball, so
    // the layer alone makes the difference.
    EXPECT_EQ(FramesAlive(kept, 30), 30);
}
