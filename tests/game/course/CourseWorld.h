#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RunState.h"
#include "TestWorld.h"
#include "audio/AudioManager.h"
#include "common/GameLayers.h"
#include "course/CheckPoint.h"
#include "course/Countdown.h"
#include "course/CoursePreparation.h"
#include "course/GameScript.h"
#include "online/GooglePlayGameService.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextLabel.h"
#include "progress/SaveScript.h"
#include "scenes/SceneKit.h"

// A course world on an in-memory store, with the run state cleared before and after, that notes every sound
// effect started.
class CourseWorld {
  public:
    static constexpr float kPadSize = 4.0f;

    CourseWorld() : store(engine::KeyValueStore::OpenInMemory()) {
        engine::KeyValueStore::SetCurrent(store.get());
        ResetRunState();
        gamelayers::Register(t.world);
    }
    ~CourseWorld() {
        ResetRunState();
        engine::KeyValueStore::SetCurrent(nullptr);
    }
    CourseWorld(const CourseWorld&) = delete;
    CourseWorld& operator=(const CourseWorld&) = delete;

    void Load(const std::string& name, engine::SceneBuilder builder) {
        t.Load(name, std::move(builder));
        NoteSounds();
    }

    // Frames at 60 per second; `feed` fills each frame's input.
    void Frames(int count, const std::function<void(engine::Input&)>& feed = {}) {
        for (int i = 0; i < count; ++i) {
            world().input().BeginFrame(world().time());
            if (feed) feed(world().input());
            world().Frame(TestWorld::kDt);
            NoteSounds();
        }
    }
    // Frames exactly one physics step long.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            world().input().BeginFrame(world().time());
            world().Frame(engine::World::kFixedStep);
        }
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // Frames until `done` holds, at most `limit`; returns whether it came.
    bool FramesUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    engine::World& world() { return t.world; }
    engine::GameObject& Object(const std::string& name) {
        engine::GameObject* object = world().Find(name);
        if (!object) throw std::runtime_error("no object " + name);
        return *object;
    }
    std::string Text(const std::string& name) { return Object(name).GetComponent<engine::TextLabel>()->text; }
    std::vector<std::string> Texts(const std::vector<std::string>& names) {
        std::vector<std::string> texts;
        for (const auto& name : names) texts.push_back(Text(name));
        return texts;
    }
    std::vector<std::string> Shown(const std::string& stem) {
        return Texts({stem + "Min", stem + "Sec", stem + "MSec"});
    }

    // The log since the last call.
    std::vector<std::string> TakeLog() {
        auto texts = t.log->Texts();
        t.log->entries.clear();
        return texts;
    }
    bool Logged(const std::string& text) const { return t.log->Contains(text); }
    std::vector<std::string> TakeSounds() { return std::exchange(sounds, {}); }

    std::unique_ptr<engine::KeyValueStore> store;
    TestWorld t;
    // Effects in the order they started.
    std::vector<std::string> sounds;

  private:
    void NoteSounds() {
        auto* manager = world().FindObjectOfType<AudioManager>();
        if (!manager) return;
        auto sources = manager->gameObject().GetComponents<engine::AudioSource>();
        // The first source is the music's.
        for (size_t i = 1; i < sources.size(); ++i) {
            auto* source = sources[i];
            if (source->isPlaying() && source->clip && seen.insert(source->playId()).second)
                sounds.push_back(source->clip->name());
        }
    }
    std::set<uint64_t> seen;
};

// Pieces of small test courses.
namespace coursekit {

// The course screen without its director: the kept managers, "GameSystem" with the stopwatch and the
// game-services client, and every label, banner and goal object the course's components look up.
inline engine::GameObject& AddCourseScreen(engine::World& w) {
    scenekit::AddKeptManagers(w);
    auto& system = w.CreateObject("GameSystem");
    system.AddComponent<Countdown>();
    system.AddComponent<GooglePlayGameService>();
    auto& canvas = engine::Canvas::Create(w);
    for (const char* stem : {"CountLabel", "BestCountLabel"}) {
        for (const char* part : {"Min", "Sec", "MSec"}) {
            scenekit::AddLabel(w, canvas, std::string(stem) + part, "", {0, 0}, 20);
        }
    }
    scenekit::AddLabel(w, canvas, "Display", "", {0, 520}, 20);
    scenekit::AddLabel(w, canvas, "Display2", "", {0, 560}, 20);
    auto& goal = scenekit::AddLabel(w, canvas, "GoalDisplay", "GOAL!", {0, 900}, 20);
    scenekit::AddLabel(w, goal, "GoalTotal", "", {0, -60}, 20);
    scenekit::AddLabel(w, goal, "GoalNewBest", "", {0, -92}, 20);
    w.CreateObject("GoalButtonPanel", &canvas).transform().setLocalPosition({0, -900, 0});
    scenekit::AddLabel(w, canvas, "startCntLabel", "", {0, 60}, 20);
    scenekit::AddLabel(w, canvas, "progressLabel", "", {0, -300}, 20);
    return system;
}

// "CheckPoint_<n>" with its pad "CheckPoint", a square whose top is at `position`.
inline engine::GameObject& AddCheckPoint(engine::World& w, engine::GameObject& stage, int n,
                                         const glm::vec3& position, bool withComponent = true) {
    auto& checkpoint = w.CreateObject(CheckPoint::GOAL_NAME + std::to_string(n), &stage);
    checkpoint.transform().setPosition(position);
    auto& pad = scenekit::AddBox(w, checkpoint, "CheckPoint",
                                 {CourseWorld::kPadSize, 0.5f, CourseWorld::kPadSize}, glm::vec4(1.0f));
    pad.AddComponent<engine::MeshCollider>();
    pad.setStatic(true);
    if (withComponent) pad.AddComponent<CheckPoint>();
    return checkpoint;
}

// A static box whose top is at `position`.
inline engine::GameObject& AddFloor(engine::World& w, engine::GameObject& stage, const std::string& name,
                                    const glm::vec3& position, const glm::vec3& size) {
    auto& floor = scenekit::AddBox(w, stage, name, size, glm::vec4(1.0f));
    floor.transform().setPosition(position);
    floor.AddComponent<engine::MeshCollider>();
    floor.setStatic(true);
    return floor;
}

// The player's ball as the course preparation leaves it.
inline engine::GameObject& AddBall(engine::World& w, engine::GameObject& stage, const glm::vec3& position) {
    auto& ball = scenekit::AddBallModel(w, stage);
    ball.transform().setPosition(position);
    coursepreparation::Prepare(ball);
    return ball;
}

// Where the pads of a test course stand: checkpoints in a row along -z, 6 units apart, and the goal aside.
inline glm::vec3 PadPosition(int n) {
    return n == CheckPoint::NUMBER ? glm::vec3(12, 0, 0) : glm::vec3(0.5f * n, 0, -6.0f * n);
}

// Puts the ball just above checkpoint n's pad, at rest, and lets it land there.
inline void DropOn(CourseWorld& c, int n) {
    engine::GameObject& ball = c.Object("Ball");
    ball.transform().setPosition(PadPosition(n) + glm::vec3(0, 0.55f, 0));
    ball.GetComponent<engine::RigidBody>()->setVelocity(glm::vec3(0));
    c.Frames(15);
}

}  // namespace coursekit
