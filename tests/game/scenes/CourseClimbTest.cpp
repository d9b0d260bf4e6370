#include <gtest/gtest.h>

#include <glm/vec2.hpp>
#include <string>

#include "RunState.h"
#include "TestWorld.h"
#include "course/CheckPoint.h"
#include "course/GameScript.h"
#include "course/OtherBallShot.h"
#include "online/GooglePlayGameService.h"
#include "platform/store/KeyValueStore.h"
#include "scenes/CourseLayout.h"
#include "scenes/CourseScene.h"

using namespace engine;

namespace {

constexpr int kFramesPerFlick = 30;

// The real course on a phone, started at one checkpoint, played by nothing but flicks.
class CourseClimbTest : public ::testing::Test {
  protected:
    CourseClimbTest() : store(KeyValueStore::OpenInMemory()) {
        KeyValueStore::SetCurrent(store.get());
        ResetRunState();
        t.world.platform = RuntimePlatform::Android;
        t.world.input().pointerAsTouch = true;
        t.world.scenes().Register("scene_01", [](World& world) { BuildCourseScene(world); });
    }
    ~CourseClimbTest() override {
        ResetRunState();
        KeyValueStore::SetCurrent(nullptr);
    }

    // A flick of eight frames across the middle of the screen, in screen pixels per frame, after closing any
    // advertisement that covers the screen.
    void Flick(glm::vec2 step) {
        glm::vec2 at = glm::vec2(t.world.screenWidth, t.world.screenHeight) * 0.5f - step * 4.0f;
        Input& input = t.world.input();
        CloseAdvertisement();
        for (int frame = 0; frame <= 8; ++frame, at += step) {
            input.BeginFrame(t.world.time());
            if (frame == 0) input.PointerDown(at);
            if (frame > 0 && frame < 8) input.PointerMove(at);
            if (frame == 8) input.PointerUp(at);
            t.world.Frame(TestWorld::kDt);
        }
    }

    // The ball at rest on checkpoint n's pad, the countdown over, no obstacle ball about.
    void StandOn(int n) {
        ResetRunState();
        CheckPoint::START_CHECK_POINT_ID = n;
        t.world.LoadSceneNow("scene_01");
        for (int spawner = 1; spawner <= CheckPoint::NUMBER; ++spawner) {
            if (GameObject* shooter = t.world.Find("Segment_" + std::to_string(spawner) + "_Shooter"))
                shooter->GetComponent<OtherBallShot>()->setEnabled(false);
        }
        for (int frame = 0; frame < 1200 && !GameScript::isStartCountDownFinish; ++frame)
            CloseAdvertisement();
        ASSERT_TRUE(GameScript::isStartCountDownFinish) << n;
        t.Frames(60);
    }
    // A frame that closes the advertisement covering the screen, if one does (it holds the game's clock).
    void CloseAdvertisement() {
        t.world.input().BeginFrame(t.world.time());
        t.world.input().AddAction({UiAction::Kind::AdClose, ""});
        t.world.Frame(TestWorld::kDt);
    }
    // Two taps four frames apart.
    void DoubleTap() {
        glm::vec2 at = glm::vec2(t.world.screenWidth, t.world.screenHeight) * 0.5f;
        Input& input = t.world.input();
        for (int frame = 0; frame < 6; ++frame) {
            input.BeginFrame(t.world.time());
            if (frame == 0 || frame == 4) input.PointerDown(at);
            if (frame == 1 || frame == 5) input.PointerUp(at);
            t.world.Frame(TestWorld::kDt);
        }
    }
    glm::vec3 Ball() { return t.world.Find("Ball")->transform().position(); }

    std::unique_ptr<KeyValueStore> store;
    TestWorld t;
};

// The screen direction whose flick pushes the ball along a heading.
glm::vec2 FlickFor(CourseSegment::Heading heading) {
    switch (heading) {
        case CourseSegment::Heading::Left:
            return {-25.0f, 0.0f};
        case CourseSegment::Heading::Right:
            return {25.0f, 0.0f};
        default:
            return {0.0f, 25.0f};
    }
}

}  // namespace

// Two flicks a second straight up a slope, from a standstill on the pad below it, reach the pad above. The
// obstacle balls stay off: they are dodged, not climbed through.
TEST_F(CourseClimbTest, EverySlopeClimbsFromAStandstillAtTwoFlicksASecond) {
    CourseLayout layout = CourseLayout::Load(CourseLayout::DefaultFile());
    for (int n = 1; n <= static_cast<int>(layout.segments.size()); ++n) {
        const CourseSegment& segment = layout.segments[n - 1];
        if (segment.rise <= 0.0f) continue;
        ASSERT_NO_FATAL_FAILURE(StandOn(n - 1));
        int flicks = 0;
        while (CheckPoint::PATH_CHECK_POINT_ID < n && flicks < 60) {
            Flick(FlickFor(segment.heading));
            ++flicks;
            t.Frames(kFramesPerFlick - 10);
        }
        EXPECT_EQ(CheckPoint::PATH_CHECK_POINT_ID, n)
            << "segment " << n << " (rise " << segment.rise << " over " << segment.length << ")";
    }
}

// From a standstill on the pad before a gap, two flicks a second along the run-up and a double tap at its end
// carry the ball over.
TEST_F(CourseClimbTest, EveryGapClearsFromAStandstillAtTwoFlicksASecondAndADoubleTap) {
    CourseLayout layout = CourseLayout::Load(CourseLayout::DefaultFile());
    for (int n = 1; n <= static_cast<int>(layout.segments.size()); ++n) {
        const CourseSegment& segment = layout.segments[n - 1];
        if (segment.gap <= 0.0f) continue;
        ASSERT_EQ(segment.heading, CourseSegment::Heading::Forward) << n;
        ASSERT_NO_FATAL_FAILURE(StandOn(n - 1));
        GameObject* runUp = t.world.Find("Segment_" + std::to_string(n) + "_RunUp");
        ASSERT_NE(runUp, nullptr) << n;
        float edge = runUp->transform().position().z - segment.runUp / 2.0f;
        bool jumped = false;
        for (int cycle = 0; cycle < 40 && CheckPoint::PATH_CHECK_POINT_ID < n; ++cycle) {
            // A player stops flicking to tap once the edge is near.
            if (jumped || Ball().z > edge + 1.5f) Flick(FlickFor(segment.heading));
            for (int frame = 10; frame < kFramesPerFlick; ++frame) {
                if (!jumped && frame >= 14 && Ball().z < edge + 0.6f) {
                    DoubleTap();
                    jumped = true;
                    frame += 5;
                } else {
                    t.Frames(1);
                }
            }
        }
        EXPECT_TRUE(jumped) << n;
        EXPECT_EQ(CheckPoint::PATH_CHECK_POINT_ID, n) << "segment " << n << " (gap " << segment.gap << ")";
    }
}
