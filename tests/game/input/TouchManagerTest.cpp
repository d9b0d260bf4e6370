/*
 * Checks how the touch manager follows one finger or the mouse from frame to frame, turns it into
 * samples and passes them to its detectors. Most tests feed raw input through TouchScene::Step,
 * then read the manager's latest sample and the recorder's lists; those that need another layout
 * build a TestWorld themselves. The order of the steps is part of each case, because a sample's
 * deltas and the finger it follows depend on the frame before.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "TouchScene.h"

using engine::Input;
using engine::RuntimePlatform;

namespace {

constexpr float kDt = TestWorld::kDt;

// The sample's flags as one of "", "down", "drag", "up".
std::string Flags(const CustomInput& input) {
    // The words are joined, so a sample with two flags set gives text such as "downdrag" and fails
    // against a single expected word.
    return std::string(input.IsDown ? "down" : "") + (input.IsDrag ? "drag" : "") + (input.IsUp ? "up" : "");
}

// The recorded TouchStart, Drag and TouchEnd events, without the flick detector's.
std::vector<std::string> TouchEvents(const EventRecorder& recorder) {
    std::vector<std::string> touches;
    for (const auto& event : recorder.events) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (event.rfind("Flick", 0) != 0) touches.push_back(event);
    }
    return touches;
}

}  // namespace

TEST(TouchManager, FirstFrameFollowsTheFirstTouchThatBegan) {
    TouchScene scene(RuntimePlatform::Android);
    scene.Step([](Input& in) {
        // Finger 7 was already down before the game's first frame.
        in.TouchBegin(7, {1, 1});
        // This second BeginFrame moves finger 7 past its began phase. Without it both fingers
        // would begin in the sampled frame, and the test could not tell a new touch from a held
        // one.
        in.BeginFrame(0.0);
        in.TouchBegin(4, {10, 20});
    });
    const CustomInput& first = *scene.manager->lastInput;
    EXPECT_EQ(first.TouchId, 4);
    EXPECT_EQ(Flags(first), "down");
    // There is no earlier sample to measure from, so the first one has no elapsed time.
    EXPECT_EQ(first.DeltaTime, 0.0f);
    EXPECT_EQ(first.ScreenPosition, glm::vec3(10, 20, 0));

    scene.Step([](Input& in) { in.TouchMove(4, {13, 24}); });
    const CustomInput& second = *scene.manager->lastInput;
    EXPECT_EQ(second.TouchId, 4);
    EXPECT_EQ(Flags(second), "drag");
    // From (10, 20) to (13, 24) is (3, 4): deltas are taken from the previous sample of the same
    // finger.
    EXPECT_EQ(second.DeltaPosition, glm::vec3(3, 4, 0));
    EXPECT_FLOAT_EQ(second.DeltaTime, kDt);
}

TEST(TouchManager, AfterAFrameWithoutTouchOnlyFingerZeroIsFollowed) {
    TouchScene scene(RuntimePlatform::Android);
    scene.Step();
    EXPECT_EQ(scene.manager->lastInput->TouchId, 0);
    EXPECT_EQ(Flags(*scene.manager->lastInput), "");

    // The empty sample of the frame before names finger 0, so a press by finger 2 gives one more
    // empty sample for finger 0 instead of being followed.
    scene.Step([](Input& in) { in.TouchBegin(2, {50, 50}); });
    const CustomInput& ignored = *scene.manager->lastInput;
    EXPECT_EQ(Flags(ignored), "");
    EXPECT_EQ(ignored.TouchId, 0);
    EXPECT_EQ(ignored.DeltaTime, 0.0f);
    // Time moves on even when the sample is empty: the first frame is at 0 and this one at kDt,
    // although DeltaTime stays 0.
    EXPECT_FLOAT_EQ(ignored.Time, kDt);

    scene.Step([](Input& in) { in.TouchBegin(0, {60, 60}); });
    EXPECT_EQ(Flags(*scene.manager->lastInput), "down");
    EXPECT_EQ(scene.manager->lastInput->ScreenPosition, glm::vec3(60, 60, 0));
    EXPECT_EQ(TouchEvents(*scene.recorder), (std::vector<std::string>{"TouchStart"}));
}

TEST(TouchManager, SecondFingerDoesNotReplaceTheFollowedOne) {
    TouchScene scene(RuntimePlatform::Android);
    scene.Step([](Input& in) { in.TouchBegin(5, {10, 10}); });
    // Finger 5 does not move in this frame. It is still sampled as "drag", and the new press of
    // finger 0 raises no TouchStart.
    scene.Step([](Input& in) { in.TouchBegin(0, {90, 90}); });
    EXPECT_EQ(scene.manager->lastInput->TouchId, 5);
    EXPECT_EQ(Flags(*scene.manager->lastInput), "drag");

    scene.Step([](Input& in) { in.TouchEnd(5, {12, 12}); });
    EXPECT_EQ(scene.manager->lastInput->TouchId, 5);
    EXPECT_EQ(Flags(*scene.manager->lastInput), "up");

    // Finger 5 is gone: nothing is followed for a frame, then finger 0 is picked up mid-press.
    scene.Step();
    EXPECT_EQ(Flags(*scene.manager->lastInput), "");
    scene.Step();
    EXPECT_EQ(scene.manager->lastInput->TouchId, 0);
    EXPECT_EQ(Flags(*scene.manager->lastInput), "drag");
    // The last Drag belongs to finger 0. It has no TouchStart before it, because that finger's
    // press began three steps earlier, while finger 5 was being followed.
    EXPECT_EQ(TouchEvents(*scene.recorder),
              (std::vector<std::string>{"TouchStart", "Drag", "TouchEnd", "Drag"}));
}

TEST(TouchManager, TouchPhasesGiveFlags) {
    struct Case {
        const char* phase;
        std::function<void(Input&)> feed;
        const char* flags;
    } cases[] = {
        {"moved",
         [](Input& in) {
             in.TouchMove(0, {5, 5});
         },
         "drag"},
        {"stationary", [](Input&) {}, "drag"},
        {"ended",
         [](Input& in) {
             in.TouchEnd(0, {5, 5});
         },
         "up"},
        {"cancelled",
         [](Input& in) {
             in.TouchCancel(0, {5, 5});
         },
         "up"},
    };
    for (const Case& c : cases) {
        // Each case has a scene of its own whose first step presses finger 0, so the phase fed in
        // the second step is all that differs. A finger that stays still counts as held, and a
        // cancelled touch ends like a lifted one.
        TouchScene scene(RuntimePlatform::Android);
        scene.Step([](Input& in) { in.TouchBegin(0, {0, 0}); });
        scene.Step(c.feed);
        EXPECT_EQ(Flags(*scene.manager->lastInput), c.flags) << c.phase;
    }
}

TEST(TouchManager, MouseSamplesFollowTheButton) {
    struct Frame {
        std::function<void(Input&)> feed;
        glm::vec3 position;
        glm::vec3 delta;
        const char* flags;
    } frames[] = {
        {[](Input& in) {
             in.MouseMove({50, 50});
         },
         {50, 50, 0},
         {0, 0, 0},
         ""},
        // The pointer moved since the last sample, but the press itself carries no movement.
        {[](Input& in) {
             in.MouseDown({80, 90});
         },
         {80, 90, 0},
         {0, 0, 0},
         "down"},
        {[](Input& in) {
             in.MouseMove({85, 100});
         },
         {85, 100, 0},
         {5, 10, 0},
         "drag"},
        {[](Input&) {}, {85, 100, 0}, {0, 0, 0}, "drag"},
        {[](Input& in) {
             in.MouseUp({95, 100});
         },
         {95, 100, 0},
         {10, 0, 0},
         "up"},
        {[](Input& in) {
             in.MouseMove({100, 100});
         },
         {100, 100, 0},
         {5, 0, 0},
         ""},
    };
    // One scene runs through all the rows, so each position is measured against the row before:
    // (85, 100) after (80, 90) gives (5, 10). The last row still has a delta of 5 with the button
    // up, so movement is not tied to the press.
    TouchScene scene;
    for (size_t i = 0; i < std::size(frames); ++i) {
        scene.Step(frames[i].feed);
        const CustomInput& input = *scene.manager->lastInput;
        EXPECT_EQ(input.ScreenPosition, frames[i].position) << "frame " << i;
        EXPECT_EQ(input.DeltaPosition, frames[i].delta) << "frame " << i;
        EXPECT_EQ(Flags(input), frames[i].flags) << "frame " << i;
        EXPECT_EQ(input.TouchId, 0);
        EXPECT_FLOAT_EQ(input.Time, static_cast<float>(i) * kDt);
        EXPECT_FLOAT_EQ(input.DeltaTime, i == 0 ? 0.0f : kDt) << "frame " << i;
    }
    EXPECT_EQ(TouchEvents(*scene.recorder),
              (std::vector<std::string>{"TouchStart", "Drag", "Drag", "TouchEnd"}));
}

TEST(TouchManager, TouchListenersSeeTheSampleBeforeTheFlickDetectorMeasuresIt) {
    TouchScene scene;
    scene.Step([](Input& in) { in.MouseDown({0, 0}); });
    // Starts at a value the listener should not see, so that a listener that was not called cannot
    // pass for a speed of zero.
    glm::vec3 speedWhenDragged{-1.0f};
    scene.recorder->onTouchEvent = [&](const std::string&, const CustomInput& input) {
        speedWhenDragged = input.SpeedVector();
    };
    scene.Step([](Input& in) { in.MouseMove({0, 30}); });
    EXPECT_EQ(speedWhenDragged, glm::vec3(0.0f));
    // The very sample the listener got, measured afterwards.
    EXPECT_EQ(scene.recorder->touchInputs.back(), scene.manager->lastInput);
    // 30 units in a single frame. The listener saw zero on this same object, so code that needs
    // the speed has to read it after the flick detector has run.
    EXPECT_FLOAT_EQ(scene.manager->lastInput->SpeedVector().y, 30.0f / kDt);
}

TEST(TouchManager, DetectorsAreTakenFromTheManagersObjectInOrder) {
    TestWorld t;
    // The flick detector is added first and the drag detector is left out. The list must still
    // start with the touch detector, and a missing detector must leave no null entry.
    t.Load("s", [](engine::World& w) {
        auto& object = w.CreateObject("TouchManager");
        object.AddComponent<FlickDetector>();
        object.AddComponent<TouchManager>();
        object.AddComponent<TouchDetector>();
    });
    t.Frames(1);
    TouchManager* manager = TouchManager::Instance();
    ASSERT_EQ(manager->Detectors.size(), 2u);
    EXPECT_EQ(manager->Detectors[0].get(), manager->GetComponent<TouchDetector>());
    EXPECT_EQ(manager->Detectors[1].get(), manager->GetComponent<FlickDetector>());
}

TEST(TouchManager, InstanceWarnsOnEveryCallWhileNoManagerIsLoaded) {
    TestWorld t;
    t.Load("empty", [](engine::World& w) { w.CreateObject("Nothing"); });
    EXPECT_EQ(TouchManager::Instance(), nullptr);
    EXPECT_EQ(TouchManager::Instance(), nullptr);
    // The count is exact: two calls give two warnings, and loading the empty scene adds no entry.
    ASSERT_EQ(t.log->entries.size(), 2u);
    for (const auto& entry : t.log->entries) {
        EXPECT_EQ(entry.level, engine::LogLevel::Warning);
        EXPECT_EQ(entry.text, "TouchManageris nothing");
    }
}

TEST(TouchManager, ManagerOfALaterSceneRemovesItselfAndKeepsItsObject) {
    TouchScene scene;
    TouchManager* first = scene.manager;
    scene.t.world.scenes().Register("second", [](engine::World& w) { BuildTouchScene(w, "SecondManager"); });
    scene.t.world.LoadScene("second");
    scene.Step();
    scene.Step();

    EXPECT_EQ(scene.t.world.FindObjectsOfType<TouchManager>(), (std::vector<TouchManager*>{first}));
    EXPECT_EQ(TouchManager::Instance(), first);
    engine::GameObject* second = scene.t.world.Find("SecondManager");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetComponent<TouchManager>(), nullptr);
    // Only the manager component is removed; the detector added beside it stays on the object.
    EXPECT_NE(second->GetComponent<FlickDetector>(), nullptr);

    // The surviving manager serves the new scene's listener, once per sample.
    scene.Step([](Input& in) { in.MouseDown({1, 1}); });
    // scene.recorder was looked up in the first scene, so the listener of the new scene has to be
    // searched for. A second entry in its list would mean that it was subscribed twice or served
    // by two managers.
    auto* listener = scene.t.world.FindObjectOfType<EventRecorder>();
    EXPECT_EQ(listener->events, (std::vector<std::string>{"TouchStart"}));
}

TEST(TouchManager, ListenerFailureEndsTheFrameStep) {
    TouchScene scene;
    scene.Step([](Input& in) { in.MouseMove({5, 5}); });
    // Keeping the old sample alive makes the comparison below reliable, since a new sample cannot
    // then reuse its address.
    std::shared_ptr<CustomInput> before = scene.manager->lastInput;
    scene.recorder->onTouchEvent = [](const std::string&, const CustomInput&) {
        throw std::runtime_error("listener broke");
    };

    scene.Step([](Input& in) { in.MouseDown({5, 5}); });
    // The exception leaves the step before the new sample is stored and before the flick detector
    // takes it in. Step itself does not throw; the failure shows in the log.
    EXPECT_EQ(scene.manager->lastInput, before);
    EXPECT_TRUE(scene.flick->pastInputs.empty());
    EXPECT_TRUE(scene.t.log->Contains("TouchManager.OnFrame: listener broke"));
}

TEST(TouchManager, DisabledListenerHearsNothing) {
    TouchScene scene;
    scene.recorder->setEnabled(false);
    scene.Step([](Input& in) { in.MouseDown({0, 0}); });
    scene.Step([](Input& in) { in.MouseMove({0, 40}); });
    scene.Step([](Input& in) { in.MouseUp({0, 80}); });
    EXPECT_TRUE(scene.recorder->events.empty());
    // The manager sampled the whole stroke all the same, so the empty list comes from the
    // recorder's unsubscribing and not from missing input.
    EXPECT_TRUE(scene.manager->lastInput->IsUp);
}
