/*
 * Gives the UI tests a loaded scene with StartButton 100 design pixels above BackButton, and a way
 * to play an input script into it. Both buttons send to the Receiver on Handlers, which turns each
 * message into text such as "StartPressed@3" for a test to compare. The pointers set in SetUp
 * refer to objects the world owns, so they are good as long as those objects live.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/input/InputScript.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"

// Answers a button's messages and notes the frame each arrived in.
class Receiver : public engine::Component {
    ENGINE_COMPONENT(Receiver)
  public:
    // The names must be known at construction, because OnCreate registers one handler for each of
    // them.
    explicit Receiver(std::vector<std::string> names) : names_(std::move(names)) {}
    void OnCreate() override {
        for (const auto& name : names_) {
            OnMessage(name, [this, name] {
                got.push_back(name + "@" + std::to_string(gameObject().world().frameCount()));
            });
        }
    }
    std::vector<std::string> got;

  private:
    std::vector<std::string> names_;
};

// A canvas with two buttons side by side, each sending its own message to a receiver object.
class UiScene : public ::testing::Test {
  protected:
    void SetUp() override {
        t.Load("ui", [this](engine::World& w) {
            auto& target = w.CreateObject("Handlers");
            receiver =
                &target.AddComponent<Receiver>(std::vector<std::string>{"StartPressed", "BackPressed"});
            auto& canvas = engine::Canvas::Create(w);
            start = &AddButton(w, canvas, "StartButton", {0.0f, -100.0f}, "StartPressed", target);
            back = &AddButton(w, canvas, "BackButton", {0.0f, -200.0f}, "BackPressed", target);
        });
    }

    static engine::Button& AddButton(engine::World& w, engine::GameObject& parent, const std::string& name,
                                     glm::vec2 at, const std::string& message, engine::GameObject& target) {
        auto& object = w.CreateObject(name, &parent);
        object.transform().setLocalPosition(glm::vec3(at, 0.0f));
        return object.AddComponent<engine::Button>(name, target.ref(), message);
    }

    // Runs frames 0 … last of an input script (frame numbers as the world counts them).
    void Run(const std::string& script, int64_t last) {
        auto parsed = engine::ParseInputScript(script);
        // A script that does not parse ends Run alone; the calling test goes on with no frames
        // run.
        ASSERT_FALSE(parsed.error) << parsed.error->Describe();
        engine::ScriptInputSource source(parsed.events);
        // The bound is the world's own frame number, not a count: Run to 1 and then to 2 plays one
        // more frame. Input for a frame has to be in place before Frame, which acts on it.
        while (t.world.frameCount() <= last) {
            t.world.input().BeginFrame(t.world.time());
            source.Apply(t.world.frameCount(), t.world.input());
            t.world.Frame(TestWorld::kDt);
        }
    }

    TestWorld t;
    Receiver* receiver = nullptr;
    engine::Button* start = nullptr;
    engine::Button* back = nullptr;
};
