#include "scenes/CourseReplay.h"

#include "course/CheckPoint.h"
#include "course/TouchListener.h"
#include "input/FlickDetector.h"
#include "platform/core/Fnv.h"
#include "platform/core/ReadFile.h"
#include "scenes/CourseLayout.h"

// The layout is what the course is made of: another file is another course, whatever its name.
std::string CourseDigest() {
    std::string text;
    if (engine::ReadFile(CourseLayout::DefaultFile().string(), size_t{16} << 20, text)) return "";
    return engine::HexDigest(engine::Fnv1a64(text));
}

void AddCourseReplay(engine::AppContext& context) {
    engine::ReplayHooks& hooks = context.replay;
    hooks.scene = "scene_01";
    hooks.course = CourseDigest();
    hooks.prepare = [](const engine::Replay& replay) {
        CheckPoint::START_CHECK_POINT_ID = replay.startCheckPoint;
        FlickDetector::mode =
            replay.flickMode == "forgiving" ? FlickDetector::Mode::Forgiving : FlickDetector::Mode::Strict;
    };
    engine::World& world = context.world;
    hooks.score = [&world](engine::Replay& replay) {
        const auto* run = world.FindObjectOfType<TouchListener>();
        if (!run) return;
        SegmentTime total;
        for (const auto& [n, time] : run->runSegments()) {
            replay.segments.push_back({n, time.Milliseconds() / 10});
            total += time;
        }
        replay.totalHundredths = total.Milliseconds() / 10;
        // After a goal that counted the ball stays out of play; a return puts it back at once.
        replay.goal = !run->isGoalFirst;
    };
}
