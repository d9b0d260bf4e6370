/*
 * Starts moves with Tweens::MoveTo in a small world and checks where the moved object stands after
 * a counted number of 0.1 s frames. SetUp builds a mover under a half-scale parent and a separate
 * Arrivals object that notes each completion message with its frame number. A test starts a tween
 * between frames, so the next frame run is the first one the tween counts. It then compares the
 * mover's position, the noted messages and the number of tweens the service still holds.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/tween/Tweens.h"

using namespace engine;

namespace {

class Arrivals : public Component {
    ENGINE_COMPONENT(Arrivals)
  public:
    void OnCreate() override {
        for (const char* name : {"AnimationEnd", "AnimationEnd2"}) {
            // The lambda copies the pointer, not the text; that holds because name points at a
            // string literal, which lives as long as the program.
            OnMessage(name,
                      [this, name] { got.push_back(std::string(name) + "@" + std::to_string(Frame())); });
        }
    }
    std::vector<std::string> got;

  private:
    int64_t Frame() const { return gameObject().world().frameCount(); }
};

class TweensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        t.Load("s", [this](World& w) {
            auto& parent = w.CreateObject("Canvas");
            // Half scale keeps local and world coordinates apart: local x 10 is world x 5, so
            // mixing up the two shows in the numbers.
            parent.transform().setLocalScale(glm::vec3(0.5f));
            mover = &w.CreateObject("Display", &parent);
            mover->transform().setLocalPosition(glm::vec3(10.0f, 20.0f, 30.0f));
            arrivals = &w.CreateObject("Checkpoint").AddComponent<Arrivals>();
        });
    }
    // Frames of 0.1 s.
    void Frames(int n) { t.Frames(n, 0.1); }
    glm::vec3 Local() const { return mover->transform().localPosition(); }

    TestWorld t;
    GameObject* mover = nullptr;
    Arrivals* arrivals = nullptr;
};

}  // namespace

TEST_F(TweensTest, MovesOneLocalCoordinateAfterItsDelayThenSendsItsMessage) {
    // Started before the frame that counts first: frames 0–4 are the delay, 5–14 the move.
    Tweens::MoveTo(*mover, {.y = 120.0f,
                            .local = true,
                            .time = 1.0f,
                            .delay = 0.5f,
                            .onComplete = "AnimationEnd",
                            .target = arrivals->gameObject().ref()});
    Frames(4);
    EXPECT_EQ(Local(), glm::vec3(10.0f, 20.0f, 30.0f));
    Frames(1);
    EXPECT_NEAR(Local().y, 20.0f, 1e-3f);
    Frames(5);
    // Frame 9 is the fifth of the ten moving frames, so progress is 0.5 and y is 20 + 100 × 0.875
    // = 107.5.
    EXPECT_NEAR(Local().y, 20.0f + 100.0f * Tweens::Ease(0.5f), 1e-3f);
    EXPECT_EQ(Local().x, 10.0f);
    EXPECT_EQ(Local().z, 30.0f);
    Frames(4);
    EXPECT_LT(Local().y, 120.0f);
    EXPECT_TRUE(arrivals->got.empty());
    Frames(1);
    EXPECT_EQ(Local(), glm::vec3(10.0f, 120.0f, 30.0f));
    EXPECT_EQ(arrivals->got, std::vector<std::string>{"AnimationEnd@14"});
    // Three frames past the arrival catch a message sent twice or a finished tween that the
    // service still holds.
    Frames(3);
    EXPECT_EQ(arrivals->got.size(), 1u);
    EXPECT_EQ(t.world.Service<Tweens>().count(), 0u);
}

TEST_F(TweensTest, DefaultEaseGoesOutFastAndSettlesSoftly) {
    EXPECT_EQ(Tweens::Ease(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(Tweens::Ease(0.5f), 0.875f);
    EXPECT_EQ(Tweens::Ease(1.0f), 1.0f);
}

TEST_F(TweensTest, WorldTargetsAreWorldCoordinates) {
    // The parent halves everything: world y 0.8 is local y 1.6.
    Tweens::MoveTo(*mover, {.y = 0.8f, .time = 0.3f});
    Frames(3);
    EXPECT_NEAR(mover->transform().position().y, 0.8f, 1e-5f);
    EXPECT_NEAR(Local().y, 1.6f, 1e-5f);
    // x was not given, so it keeps its local 10 although y was set in world space.
    EXPECT_NEAR(Local().x, 10.0f, 1e-5f);
    Tweens::MoveTo(*mover, glm::vec3(1.0f, 2.0f, 3.0f), {.time = 0.0f});
    Frames(1);
    EXPECT_NEAR(glm::distance(mover->transform().position(), glm::vec3(1.0f, 2.0f, 3.0f)), 0.0f, 1e-5f);
}

TEST_F(TweensTest, NewTweenOnAnObjectReplacesTheRunningOne) {
    auto to = arrivals->gameObject().ref();
    TweenId first =
        Tweens::MoveTo(*mover, {.y = 0.8f, .time = 3.0f, .onComplete = "AnimationEnd", .target = to});
    Frames(10);
    // Starts before frame 10 and takes 30 frames, so it arrives in frame 39. The replaced tween
    // would have arrived in frame 29; the missing AnimationEnd shows that being replaced does not
    // count as completing.
    Tweens::MoveTo(*mover, {.y = 0.8f, .time = 3.0f, .onComplete = "AnimationEnd2", .target = to});
    EXPECT_FALSE(t.world.Service<Tweens>().IsRunning(first));
    Frames(40);
    EXPECT_EQ(arrivals->got, std::vector<std::string>{"AnimationEnd2@39"});
}

TEST_F(TweensTest, TweenOfADestroyedObjectStopsQuietly) {
    Tweens::MoveTo(
        *mover,
        {.x = 5.0f, .time = 1.0f, .onComplete = "AnimationEnd", .target = arrivals->gameObject().ref()});
    Frames(2);
    t.world.Destroy(*mover);
    Frames(20);
    EXPECT_TRUE(arrivals->got.empty());
    EXPECT_EQ(t.world.Service<Tweens>().count(), 0u);
    EXPECT_TRUE(t.log->entries.empty());
}

TEST_F(TweensTest, ArrivalWithTheTargetGoneSendsNothing) {
    Tweens::MoveTo(*mover, {.x = 5.0f,
                            .local = true,
                            .time = 0.5f,
                            .onComplete = "AnimationEnd",
                            .target = arrivals->gameObject().ref()});
    t.world.Destroy(arrivals->gameObject());
    Frames(10);
    // The move does not depend on the receiver: it still ends exactly on 5, and the message is
    // dropped without a log line.
    EXPECT_EQ(Local().x, 5.0f);
    EXPECT_TRUE(t.log->entries.empty());
}

TEST_F(TweensTest, TweensEndWithTheirScene) {
    auto& kept = t.world.CreateObject("Kept");
    // The moved object outlives the load, so it is the change of scene, not the loss of the
    // object, that ends the tween.
    t.world.DontDestroyOnLoad(kept);
    auto& keptArrivals = kept.AddComponent<Arrivals>();
    Tweens::MoveTo(kept, {.x = 5.0f, .time = 1.0f, .onComplete = "AnimationEnd", .target = kept.ref()});
    Frames(2);
    t.world.scenes().Register("next", [](World&) {});
    t.world.LoadSceneNow("next");
    EXPECT_EQ(t.world.Service<Tweens>().count(), 0u);
    Frames(20);
    EXPECT_TRUE(keptArrivals.got.empty());
    // Two of the ten frames have run; the tween is dropped where it stood instead of jumping to
    // its end.
    EXPECT_LT(kept.transform().localPosition().x, 5.0f);
}
