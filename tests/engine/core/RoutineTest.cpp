/*
 * Runs coroutines on a component and checks, by marks that carry the world's frame number, in
 * which frame each kind of wait lets them go on. It also checks how they end, by an exception or
 * with their component.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"

using namespace engine;

namespace {

class Runner : public Component {
    ENGINE_COMPONENT(Runner)
  public:
    std::vector<std::string> marks;
    Routine WaitSecond() {
        marks.push_back("first pass @" + std::to_string(gameObject().world().frameCount()));
        co_await Seconds{1.0f};
        marks.push_back("resumed @" + std::to_string(gameObject().world().frameCount()));
    }
    Routine Frames() {
        for (int i = 0; i < 2; ++i) {
            co_await NextFrame{};
            marks.push_back("next @" + std::to_string(gameObject().world().frameCount()));
        }
    }
    Routine EndOfFrames() {
        co_await EndOfFrame{};
        marks.push_back("end @" + std::to_string(gameObject().world().frameCount()));
        co_await EndOfFrame{};
        marks.push_back("end @" + std::to_string(gameObject().world().frameCount()));
    }
    Routine Throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};

Runner& MakeRunner(TestWorld& t) {
    t.Load("s", [](World& w) { w.CreateObject("R").AddComponent<Runner>(); });
    return *t.world.Find("R")->GetComponent<Runner>();
}

}  // namespace

TEST(Routine, FirstPassRunsAtOnceAndOneSecondWaitResumesWhenTimeReachesIt) {
    TestWorld t;
    Runner& r = MakeRunner(t);
    // The routine runs up to its first wait inside this call, so its mark is there before any
    // frame has run.
    r.StartCoroutine(r.WaitSecond());
    ASSERT_EQ(r.marks, std::vector<std::string>{"first pass @0"});
    t.Frames(60);
    EXPECT_EQ(r.marks.size(), 1u);  // frame 59 is at 59/60 s
    // Frames count from 0, so the 61st is frame 60, at 60/60 s.
    t.Frames(1);
    EXPECT_EQ(r.marks.back(), "resumed @60");
}

TEST(Routine, NextFrameAndEndOfFrameWaits) {
    TestWorld t;
    Runner& r = MakeRunner(t);
    r.StartCoroutine(r.Frames());
    r.StartCoroutine(r.EndOfFrames());
    t.Frames(3);
    // An end-of-frame wait begun before frame 0 ends in that same frame, while a next-frame wait
    // ends in frame 1. Within a frame, next-frame waits resume first.
    EXPECT_EQ(r.marks, (std::vector<std::string>{"end @0", "next @1", "end @1", "next @2"}));
}

TEST(Routine, DiesWithItsComponentAndAnExceptionEndsOnlyThatRoutine) {
    TestWorld t;
    Runner& r = MakeRunner(t);
    r.StartCoroutine(r.Throws());
    r.StartCoroutine(r.Frames());
    t.Frames(3);
    EXPECT_TRUE(t.log->Contains("Routine of Runner failed: boom"));
    // The other routine still made both of its marks after the first one threw.
    EXPECT_EQ(r.marks.size(), 2u);
    r.StartCoroutine(r.WaitSecond());
    // The runner is gone once the next frame ends, so r must not be used after this.
    t.world.Destroy(r);
    t.Frames(120);
    EXPECT_EQ(t.world.routines().count(), 0u);
}
