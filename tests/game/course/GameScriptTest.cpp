/*
 * Loads the course into a test world and follows its start-up frame by frame: the preparation of
 * the tree below the stage root, the 3-2-1-GO countdown, the opening of play and the fades to
 * other scenes. Start-up tests call Build, then Watch, which appends one Seen per frame, and
 * FirstFrame, which searches that record. Tests about leaving the course use LoadedAt to find the
 * frame that changed the scene. The flag for open play is a static of GameScript, so it outlives a
 * scene, and each new load has to clear it. Expected times are frame numbers at 1/60 s a frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CourseWorld.h"
#include "course/GetAllChildren.h"
#include "course/TouchListener.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;

namespace {

// One frame's look at the course start-up.
struct Seen {
    // Read before the frame runs, while the other fields hold what was there once it had ended.
    int64_t frame;
    std::string progress;
    std::string count;
    // Tells a missing label from one without text, since count is empty in both cases.
    bool countShown;
    bool open;
};

// The course screen with its director on "GameSystem", preparing the tree that `stage` builds.
class GameScriptTest : public ::testing::Test {
  protected:
    // Title and ranking are registered as empty scenes so that leaving the course has something to
    // load. A test may call this again for a further visit; seen keeps the earlier frames unless
    // the test clears it.
    void Build(const std::function<void(World&, GameObject&)>& stage) {
        c.world().scenes().Register("scene_title", [](World&) {});
        c.world().scenes().Register("scene_ranking", [](World&) {});
        c.Load("scene_01", [stage](World& w) {
            auto& system = coursekit::AddCourseScreen(w);
            auto& director = system.AddComponent<GameScript>();
            auto& root = w.CreateObject("stageObject");
            // The root is handed over while still empty; stage then fills the same object before
            // the test runs a frame.
            director.stageObject = root.ref();
            stage(w, root);
        });
        // The director inside the lambda is a local reference, so the member is looked up afresh
        // after every load.
        director = c.Object("GameSystem").GetComponent<GameScript>();
    }
    // Runs frames, noting what each one left on screen.
    void Watch(int frames) {
        for (int i = 0; i < frames; ++i) {
            const int64_t frame = c.world().frameCount();
            c.Frames(1);
            GameObject* count = c.world().Find("startCntLabel");
            seen.push_back({frame, c.Text("progressLabel"),
                            count ? count->GetComponent<TextLabel>()->text : "", count != nullptr,
                            GameScript::isStartCountDownFinish});
        }
    }
    // The first frame at which `what` held.
    int64_t FirstFrame(const std::function<bool(const Seen&)>& what) {
        for (const auto& s : seen) {
            if (what(s)) return s.frame;
        }
        // No frame number is negative, so -1 can only mean that it never held.
        return -1;
    }
    // A box clear of the ball at the origin.
    static void Box(World& w, GameObject& parent, const std::string& name, float x = 0.0f) {
        scenekit::AddBox(w, parent, name, {1, 1, 1}, glm::vec4(1)).transform().setPosition({x, 0, 10});
    }
    // The frame at the end of which the scene became `name`, within `frames` frames.
    int64_t LoadedAt(const std::string& name, int frames, const std::function<void(Input&)>& feed = {}) {
        for (int i = 0; i < frames; ++i) {
            const int64_t frame = c.world().frameCount();
            c.Frames(1, feed);
            if (c.world().sceneName() == name) return frame;
        }
        return -1;
    }

    CourseWorld c;
    GameScript* director = nullptr;
    std::vector<Seen> seen;
};

}  // namespace

// The walk goes down from A to A1 and A2 before it reaches B. The root itself is not listed, so a
// leaf gives an empty list.
TEST(GetAllChildren, ListsEveryDescendantBeforeItsOwnDescendants) {
    TestWorld t;
    World& w = t.world;
    auto& root = w.CreateObject("root");
    auto& a = w.CreateObject("A", &root);
    w.CreateObject("A1", &a);
    w.CreateObject("A2", &a);
    w.CreateObject("B", &root);
    std::vector<std::string> names;
    for (GameObject* o : GetAllChildren::GetAll(root)) names.push_back(o->name());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "A1", "A2", "B"}));
    EXPECT_TRUE(GetAllChildren::GetAll(*w.Find("A1")).empty());
}

// The walk gives A, A1, Ball, B, one object in each of frames 0 to 3, and frame 4 closes the
// preparation. The ball is reached third, but its gravity comes on only in that closing step, so
// it cannot fall before the rest of the course has its colliders.
TEST_F(GameScriptTest, PreparesOneObjectPerFrameAndTheBallLast) {
    Build([](World& w, GameObject& root) {
        Box(w, root, "A");
        Box(w, *w.Find("A"), "A1", 3);
        scenekit::AddBallModel(w, root);
        Box(w, root, "B", 6);
    });
    Watch(1);
    EXPECT_EQ(c.TakeLog(), (std::vector<std::string>{"START", ":A", "END"}));
    EXPECT_EQ(director->getTarget(), nullptr);
    // Frames 1 and 2 prepare A1 and the ball, which is the target from then on but still hangs
    // without gravity.
    Watch(2);
    GameObject& ball = c.Object("Ball");
    EXPECT_EQ(director->getTarget(), &ball.transform());
    EXPECT_FALSE(ball.GetComponent<RigidBody>()->useGravity());
    // Frame 3 prepares B; frame 4 finds nothing left and lets the ball fall.
    Watch(2);
    EXPECT_TRUE(ball.GetComponent<RigidBody>()->useGravity());
    EXPECT_EQ(c.TakeLog(), (std::vector<std::string>{":A1", ":Ball", "【初期】:[]", ":B", ":処理終了:"}));
    std::vector<std::string> progress;
    for (const auto& s : seen) progress.push_back(s.progress);
    EXPECT_EQ(progress, (std::vector<std::string>{"LOADING…　01/04", "LOADING…　02/04", "LOADING…　03/04",
                                                  "LOADING…　04/04", ""}));
    EXPECT_FALSE(GameScript::isStartCountDownFinish);

    // The comparison covers the order too, so attaching the same components in another sequence
    // fails here.
    std::vector<std::string> components;
    for (const auto& component : ball.components()) components.push_back(component->typeName());
    EXPECT_EQ(components,
              (std::vector<std::string>{"MeshFilter", "MeshRenderer", "BlobShadow", "Interpolated",
                                        "SphereCollider", "TouchListener", "SaveScript", "RigidBody"}));
    EXPECT_EQ(ball.layer(), 8);
    for (const char* name : {"A", "A1", "B"}) {
        GameObject& o = c.Object(name);
        EXPECT_TRUE(o.isStatic()) << name;
        EXPECT_NE(o.GetComponent<MeshCollider>(), nullptr) << name;
    }
}

TEST(GameScriptPreparation, SlowFramesPrepareAsManyObjectsAsTheSixtiethsTheyLasted) {
    struct Case {
        double dt;
        // The frame after the last object, because the closing line needs a step of its own. At
        // 1/60 s, frames 0 to 6 take one box each and frame 7 closes; at 0.05 s, three sixtieths,
        // 1 + 3 + 3 = 7 boxes are done in frames 0 to 2 and frame 3 closes.
        int64_t doneAt;
    };
    // Seven objects: one a frame at 60 fps; at 20 fps the first frame takes one, the next two three each.
    for (Case run : {Case{1.0 / 60.0, 7}, Case{0.05, 3}}) {
        CourseWorld c;
        c.world().scenes().Register("scene_title", [](World&) {});
        c.Load("scene_01", [](World& w) {
            auto& director = coursekit::AddCourseScreen(w).AddComponent<GameScript>();
            auto& root = w.CreateObject("stageObject");
            director.stageObject = root.ref();
            for (int i = 0; i < 7; ++i) {
                scenekit::AddBox(w, root, "Box" + std::to_string(i), {1, 1, 1}, glm::vec4(1))
                    .transform()
                    .setPosition({2.0f * static_cast<float>(i), 0, 10});
            }
        });
        int64_t doneAt = -1;
        for (int frame = 0; frame < 20 && doneAt < 0; ++frame) {
            // c.Frames takes no frame length, so input and world are stepped by hand with run.dt.
            c.world().input().BeginFrame(c.world().time());
            c.world().Frame(run.dt);
            if (c.Logged(":処理終了:")) doneAt = frame;
        }
        EXPECT_EQ(doneAt, run.doneAt) << "at " << run.dt << " s a frame";
        for (int i = 0; i < 7; ++i) EXPECT_TRUE(c.Logged(":Box" + std::to_string(i))) << i;
    }
}

// With nothing to prepare, frame 0 both closes the preparation and shows the 3. Each figure then
// stays for 60 frames, which puts the opening at frame 240.
TEST_F(GameScriptTest, AnEmptyRootCountsDownAtOnceAndOpensPlayFourSecondsLater) {
    Build([](World&, GameObject&) {});
    Watch(1);
    EXPECT_EQ(c.TakeLog(), (std::vector<std::string>{"START", ":処理終了:", "END"}));
    // Makes 261 frames in all. The 20 after frame 240 last 20/60 = 0.333 s, which the stopwatch
    // shows as 33 hundredths.
    Watch(260);
    EXPECT_EQ(FirstFrame([](const Seen& s) { return s.count == "3"; }), 0);
    EXPECT_EQ(FirstFrame([](const Seen& s) { return s.count == "2"; }), 60);
    EXPECT_EQ(FirstFrame([](const Seen& s) { return s.count == "1"; }), 120);
    EXPECT_EQ(FirstFrame([](const Seen& s) { return s.count == "GO"; }), 180);
    EXPECT_EQ(FirstFrame([](const Seen& s) { return !s.countShown; }), 240);
    EXPECT_EQ(FirstFrame([](const Seen& s) { return s.open; }), 240);
    EXPECT_EQ(seen.back().progress, "");
    // The stopwatch was started with the countdown and counts from the moment play opens.
    EXPECT_EQ(c.Shown("CountLabel"), (std::vector<std::string>{"00", "00", "33"}));
}

// The ball rests on checkpoint 1's pad from the first physics step: a contact that a run must not see before
// its own GO.
TEST_F(GameScriptTest, EveryVisitKeepsPlayClosedUntilItsOwnGo) {
    for (int visit = 1; visit <= 2; ++visit) {
        // Without this, FirstFrame would find the open play of the first visit during the second.
        seen.clear();
        Build([](World& w, GameObject& root) {
            coursekit::AddCheckPoint(w, root, 1, {0, -0.5f, 0});
            scenekit::AddBallModel(w, root);
        });
        // The first visit ends with this flag true, so on the second pass the check shows that
        // loading the course puts it back.
        EXPECT_FALSE(GameScript::isStartCountDownFinish) << visit;
        c.TakeLog();
        Watch(4 + 240);
        const int64_t opened = FirstFrame([](const Seen& s) { return s.open; });
        ASSERT_NE(opened, -1) << visit;
        // Measured from GO, so the check depends neither on where this visit's frame numbers start
        // nor on how long its preparation took.
        EXPECT_EQ(FirstFrame([](const Seen& s) { return s.count == "GO"; }) + 60, opened) << visit;
        for (const auto& line : c.TakeLog())
            EXPECT_EQ(line.find("通過チェックポイントID"), std::string::npos) << visit << ": " << line;
        EXPECT_EQ(CheckPoint::PATH_CHECK_POINT_ID, 0) << visit;
    }
}

TEST_F(GameScriptTest, ATreeWithoutABallGetsCollidersAndStillCountsDown) {
    Build([](World& w, GameObject& root) { Box(w, root, "A"); });
    // Frame 0 prepares A, frame 1 closes the preparation and starts the count, and frame 241, the
    // last one watched, opens play.
    Watch(2 + 240);
    EXPECT_EQ(director->getTarget(), nullptr);
    EXPECT_NE(c.Object("A").GetComponent<MeshCollider>(), nullptr);
    EXPECT_TRUE(GameScript::isStartCountDownFinish);
}

TEST_F(GameScriptTest, AnInactiveObjectEndsThePreparationAndTheCourseNeverOpens) {
    Build([](World& w, GameObject& root) {
        Box(w, root, "A");
        Box(w, root, "Hidden", 3);
        w.Find("Hidden")->setActive(false);
    });
    // Two active boxes would open play at frame 242, so 300 frames tell a course that never opens
    // from one that is merely late.
    Watch(300);
    EXPECT_FALSE(c.Logged(":処理終了:"));
    EXPECT_FALSE(GameScript::isStartCountDownFinish);
    EXPECT_EQ(FirstFrame([](const Seen& s) { return s.count == "3"; }), -1);
    EXPECT_TRUE(c.t.log->Contains("Routine of GameScript failed"));
}

// The course is loaded anew for each message, since the one before ended in another scene. If the
// second press restarted the fade, the load would come at pressed + 149 instead of pressed + 119.
TEST_F(GameScriptTest, TheGoalButtonsFadeOutAndLoadTheirSceneOnceEach) {
    for (const auto& [message, scene] :
         {std::pair{"TitlePressed", "scene_title"}, {"RankingPressed", "scene_ranking"}}) {
        Build([](World&, GameObject&) {});
        c.Frames(1);
        const int64_t pressed = c.world().frameCount();
        c.Object("GameSystem").SendMessage(message);
        c.Frames(30);
        // A second press while the first fade runs would restart it, and with it the 2 s.
        c.Object("GameSystem").SendMessage(message);
        // Pressed before the frame `pressed`: that frame's time counts, and the load ends 120 frames of 1/60
        // s.
        EXPECT_EQ(LoadedAt(scene, 200), pressed + 119) << message;
    }
}

TEST_F(GameScriptTest, TheHeldBackKeyOnAndroidRestartsTheFadeEveryFrame) {
    c.world().platform = RuntimePlatform::Android;
    Build([](World&, GameObject&) {});
    c.Frames(1);
    // The ten frames with the key held are numbered from the current count to the count plus 9.
    const int64_t last = c.world().frameCount() + 9;
    c.Frames(10, [](Input& in) { in.SetKey(Key::Escape, true); });
    // 1.25 s from the last frame with the key held, that frame included.
    EXPECT_EQ(LoadedAt("scene_title", 200, [](Input& in) { in.SetKey(Key::Escape, false); }), last + 74);
}

// The platform stays as the world sets it up. The 200 frames reach far beyond the 75 that the fade
// takes on Android, so a fade started by mistake would be noticed.
TEST_F(GameScriptTest, TheBackKeyDoesNothingElsewhere) {
    Build([](World&, GameObject&) {});
    c.Frames(1);
    c.Frames(10, [](Input& in) { in.SetKey(Key::Escape, true); });
    EXPECT_EQ(LoadedAt("scene_title", 200, [](Input& in) { in.SetKey(Key::Escape, false); }), -1);
}
