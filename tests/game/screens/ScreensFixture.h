#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RunState.h"
#include "TestWorld.h"
#include "course/CheckPoint.h"
#include "course/GameScript.h"
#include "online/GooglePlayGameService.h"
#include "platform/core/GameObject.h"
#include "platform/fade/ScreenFade.h"
#include "platform/input/Input.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/TextLabel.h"
#include "scenes/RankingScene.h"
#include "scenes/SelectScene.h"
#include "scenes/TitleScene.h"

// The three screens over an empty store, with a stand-in for the course; the run state starts as at launch.
class ScreensTest : public ::testing::Test {
  public:
    static constexpr int kFramesPerSecond = 60;

  protected:
    ScreensTest() : store(engine::KeyValueStore::OpenInMemory()) {
        engine::KeyValueStore::SetCurrent(store.get());
        ResetRunState();
        auto& scenes = t.world.scenes();
        scenes.Register("scene_title", BuildTitleScene);
        scenes.Register("scene_select", BuildSelectScene);
        scenes.Register("scene_ranking", BuildRankingScene);
        scenes.Register("scene_01", [](engine::World& world) { world.CreateObject("Course"); });
    }
    ~ScreensTest() override {
        ResetRunState();
        engine::KeyValueStore::SetCurrent(nullptr);
    }

    engine::World& world() { return t.world; }
    const std::string& scene() { return t.world.sceneName(); }

    // Loads a screen and runs its first frame.
    void Enter(const std::string& name) {
        t.world.LoadSceneNow(name);
        t.Frames(1);
    }
    // The select screen once its preparation has ended and its panels have slid in.
    void EnterSelectReady() {
        t.world.LoadSceneNow("scene_select");
        RunUntil([&] { return t.log->Contains(":処理終了:"); });
        t.Frames(10);
    }

    void Frames(int count) { t.Frames(count); }
    // One frame whose input `feed` fills.
    void FrameWith(const std::function<void(engine::Input&)>& feed) {
        t.world.input().BeginFrame(t.world.time());
        feed(t.world.input());
        t.world.Frame(TestWorld::kDt);
    }
    // One frame in which the button of that object is pressed.
    void Click(const std::string& object) {
        FrameWith([&](engine::Input& in) { in.AddAction({engine::UiAction::Kind::Click, object}); });
    }
    void Answer(bool yes) {
        FrameWith([&](engine::Input& in) {
            in.AddAction({yes ? engine::UiAction::Kind::DialogYes : engine::UiAction::Kind::DialogNo, ""});
        });
    }
    void HoldBackKey(int frames) {
        t.world.input().SetKey(engine::Key::Escape, true);
        t.Frames(frames);
        t.world.input().SetKey(engine::Key::Escape, false);
    }
    // Frames run until `done` holds after one of them; fails the test past `limit`.
    int RunUntil(const std::function<bool()>& done, int limit = 2000) {
        for (int frames = 1; frames <= limit; ++frames) {
            t.Frames(1);
            if (done()) return frames;
        }
        ADD_FAILURE() << "not reached within " << limit << " frames";
        return -1;
    }
    int FramesUntilScene(const std::string& name) {
        return RunUntil([&] { return scene() == name; });
    }

    engine::GameObject& Object(const std::string& name) {
        engine::GameObject* object = t.world.Find(name);
        if (!object) throw std::runtime_error("no object " + name + " in " + scene());
        return *object;
    }
    const std::string& Text(const std::string& name) {
        return Object(name).GetComponent<engine::TextLabel>()->text;
    }
    float FadeAlpha() { return t.world.Service<engine::ScreenFade>().alpha(); }
    size_t LogCount(const std::string& text) const {
        size_t count = 0;
        for (const auto& line : t.log->Texts()) count += line == text;
        return count;
    }

    std::unique_ptr<engine::KeyValueStore> store;
    TestWorld t;
};
