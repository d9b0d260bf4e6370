/*
 * Drives the screen fade with fixed 0.05 s frames and checks its opacity and the frame in which
 * its callback runs. Each test gets a fresh world with an empty scene, requests fades, then
 * advances the frames by hand. Callbacks append "tag@frame" to a shared list, so one comparison
 * shows which request finished, when, and how often.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/fade/ScreenFade.h"

using namespace engine;

namespace {

const glm::vec4 kBlack(0.0f, 0.0f, 0.0f, 1.0f);

class ScreenFadeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        t.Load("s", [](World&) {});
    }
    ScreenFade& fade() { return t.world.Service<ScreenFade>(); }
    // Requests a fade whose callback notes the frame it ran in under a tag.
    void Request(const std::string& tag, float duration, float delay) {
        // The tag is captured by value because the callback runs in a later frame, after this
        // call's argument is gone.
        fade().FadeTo(kBlack, duration, delay,
                      [this, tag] { calls.push_back(tag + "@" + std::to_string(t.world.frameCount())); });
    }
    void Frames(int n) { t.Frames(n, 0.05); }

    TestWorld t;
    std::vector<std::string> calls;
};

}  // namespace

TEST_F(ScreenFadeTest, StaysClearThroughTheDelayThenDarkensAndCallsBackOnceAtBlack) {
    // 0.5 s delay (frames 0–9), 1.5 s fade (frames 10–39).
    Request("back", 1.5f, 0.5f);
    Frames(9);
    EXPECT_EQ(fade().alpha(), 0.0f);
    Frames(16);
    // 25 frames make 1.25 s; less the 0.5 s delay, that is 0.75 of 1.5 s, half way.
    EXPECT_NEAR(fade().alpha(), 0.5f, 1e-4f);
    EXPECT_EQ(fade().overlay(), glm::vec4(0.0f, 0.0f, 0.0f, fade().alpha()));
    Frames(14);
    EXPECT_LT(fade().alpha(), 1.0f);
    EXPECT_TRUE(calls.empty());
    Frames(1);
    EXPECT_EQ(calls, std::vector<std::string>{"back@39"});
    EXPECT_EQ(fade().alpha(), 1.0f);
    Frames(10);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(fade().alpha(), 1.0f);
    EXPECT_FALSE(fade().isRunning());
}

TEST_F(ScreenFadeTest, OnlyTheLastRequestCallsBackTimedFromItself) {
    // A back key held for ten frames asks again every frame: the overlay stays clear while it is held.
    for (int i = 0; i < 10; ++i) {
        Request("key" + std::to_string(i), 0.75f, 0.5f);
        Frames(1);
        EXPECT_EQ(fade().alpha(), 0.0f);
    }
    // The last request came before frame 9: 1.25 s is 25 frames, 9 to 33.
    Frames(23);
    EXPECT_TRUE(calls.empty());
    Frames(1);
    EXPECT_EQ(calls, std::vector<std::string>{"key9@33"});
}

TEST_F(ScreenFadeTest, RequestDuringAFadeRestartsFromClear) {
    Request("first", 0.5f, 0.0f);
    Frames(8);
    EXPECT_GT(fade().alpha(), 0.5f);
    // The first fade stands at 0.4 / 0.5 = 0.8 here. The new one needs 0.6 s, or 12 frames, 8 to
    // 19, and the replaced request never calls back.
    Request("second", 0.5f, 0.1f);
    Frames(1);
    EXPECT_EQ(fade().alpha(), 0.0f);
    Frames(20);
    EXPECT_EQ(calls, std::vector<std::string>{"second@19"});
}

TEST_F(ScreenFadeTest, CallbackMayAskForTheNextFade) {
    fade().FadeTo(kBlack, 0.1f, 0.0f, [this] { Request("next", 0.1f, 0.0f); });
    // Frames 0 and 1 finish the first fade. The request made inside its callback must outlive that
    // completion, and takes frames 2 and 3.
    Frames(2);
    EXPECT_TRUE(fade().isRunning());
    Frames(2);
    EXPECT_EQ(calls, std::vector<std::string>{"next@3"});
}

TEST_F(ScreenFadeTest, NothingSurvivesASceneLoad) {
    Request("old", 1.0f, 0.0f);
    Frames(10);
    t.world.scenes().Register("next", [](World&) {});
    t.world.LoadSceneNow("next");
    EXPECT_EQ(fade().alpha(), 0.0f);
    EXPECT_FALSE(fade().isRunning());
    // 2 s is well past the 0.5 s the old fade had left, so a surviving callback would show.
    Frames(40);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(fade().alpha(), 0.0f);
}

TEST_F(ScreenFadeTest, ThrowingCallbackIsLogged) {
    fade().FadeTo(kBlack, 0.0f, 0.0f, [] { throw std::runtime_error("broken"); });
    Frames(1);
    EXPECT_TRUE(t.log->Contains("screen fade callback: broken"));
}
