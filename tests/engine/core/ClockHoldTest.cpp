/*
 * Holds and releases a world's clock under named holds and checks what stands still meanwhile. A
 * ball with a rigid body carries a Ticker, which counts frame hooks and coroutine passes, while a
 * Watcher asks to keep running when the clock is stopped. The fixture runs three frames first, so
 * both components have started before a test takes its first hold.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;

namespace {

// Counts its frame hooks and the passes of a routine that waits a frame at a time.
class Ticker : public Component {
    ENGINE_COMPONENT(Ticker)
  public:
    int frames = 0;
    int routinePasses = 0;
    void OnStart() override { StartCoroutine(Tick()); }
    void OnFrame() override { ++frames; }

  private:
    // The endless loop is fine because co_await hands control back to the engine on every pass;
    // without it the first resume would never return.
    Routine Tick() {
        for (;;) {
            co_await NextFrame{};
            ++routinePasses;
        }
    }
};

class Watcher : public Component {
    ENGINE_COMPONENT(Watcher)
  public:
    // Set in the constructor, so the flag already holds when the component meets its first frame,
    // even if the clock is stopped by then.
    Watcher() { runsWhenClockStopped = true; }
    int frames = 0;
    void OnFrame() override { ++frames; }
};

class ClockHoldTest : public ::testing::Test {
  protected:
    ClockHoldTest() {
        t.Load("s", [](World& w) {
            GameObject& ball = w.CreateObject("Ball");
            ball.AddComponent<SphereCollider>();
            ball.AddComponent<RigidBody>();
            ball.AddComponent<Ticker>();
            w.CreateObject("Watcher").AddComponent<Watcher>();
        });
        t.Frames(3);
    }
    // Looks the object up by name on each call and dereferences the result unchecked, so the scene
    // must keep an object called Ball.
    GameObject& ball() { return *t.world.Find("Ball"); }
    Ticker& ticker() { return *ball().GetComponent<Ticker>(); }
    Watcher& watcher() { return *t.world.Find("Watcher")->GetComponent<Watcher>(); }

    TestWorld t;
};

}  // namespace

TEST_F(ClockHoldTest, HeldClockFreezesTimePhysicsRoutinesAndFrameHooksButNotTheMarkedOnes) {
    t.world.HoldClock("ad");
    const double time = t.world.time();
    const glm::vec3 position = ball().transform().position();
    const int frames = ticker().frames;
    const int passes = ticker().routinePasses;
    const int watched = watcher().frames;
    const int64_t frame = t.world.frameCount();

    t.Frames(120);

    EXPECT_EQ(t.world.frameCount(), frame + 120) << "frames still count";
    EXPECT_EQ(t.world.time(), time);
    EXPECT_EQ(ball().transform().position(), position);
    EXPECT_EQ(ticker().frames, frames);
    EXPECT_EQ(ticker().routinePasses, passes);
    EXPECT_EQ(watcher().frames, watched + 120);

    t.world.ReleaseClock("ad");
    t.Frames(1);
    // Time moves on by a single step, not by the 120 held frames as well: held time is dropped and
    // never caught up.
    EXPECT_NEAR(t.world.time(), time + TestWorld::kDt, 1e-9);
    EXPECT_EQ(ticker().frames, frames + 1);
    EXPECT_EQ(ticker().routinePasses, passes + 1);
    EXPECT_LT(ball().transform().position().y, position.y) << "the ball falls on from where it was";
}

TEST_F(ClockHoldTest, ClockRunsOnlyOnceEveryHolderHasLetGo) {
    t.world.HoldClock("ad");
    t.world.HoldClock("pause");
    // The second hold under the same name adds nothing: one release of "pause" is enough below, so
    // holds are kept by name and not counted.
    t.world.HoldClock("pause");
    t.world.ReleaseClock("ad");
    const double time = t.world.time();
    t.Frames(2);
    // "ad" has let go, but "pause" still holds, so two more frames leave the time as it was.
    EXPECT_EQ(t.world.time(), time);
    t.world.ReleaseClock("pause");
    EXPECT_FALSE(t.world.clockHeld());
    t.Frames(2);
    EXPECT_GT(t.world.time(), time);
}

TEST_F(ClockHoldTest, ComponentsAddedWhileHeldStartOnceTheClockRuns) {
    t.world.HoldClock("pause");
    GameObject& late = t.world.CreateObject("Late");
    Ticker& lateTicker = late.AddComponent<Ticker>();
    Watcher& lateWatcher = late.AddComponent<Watcher>();
    t.Frames(2);
    EXPECT_EQ(lateTicker.frames, 0);
    // The Watcher starts and runs in both held frames, while the Ticker on the same object has to
    // wait: the flag works for each component, not for the whole object.
    EXPECT_EQ(lateWatcher.frames, 2);
    t.world.ReleaseClock("pause");
    t.Frames(1);
    EXPECT_EQ(lateTicker.frames, 1);
}
