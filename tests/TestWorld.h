#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Log.h"
#include "platform/core/World.h"

// A world with a captured log, stepped at a fixed frame time.
class TestWorld {
  public:
    static constexpr float kDt = 1.0f / 60.0f;

    TestWorld() : log(std::make_shared<engine::MemoryLogSink>()) { engine::Log::AddSink(log); }
    ~TestWorld() { engine::Log::RemoveSink(log); }

    void Frames(int count, double dt = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) {
            world.input().BeginFrame(world.time());
            world.Frame(dt);
        }
    }
    // Registers a scene under a name and loads it now.
    void Load(const std::string& name, engine::SceneBuilder builder) {
        world.scenes().Register(name, std::move(builder));
        world.LoadSceneNow(name);
    }

    std::shared_ptr<engine::MemoryLogSink> log;
    engine::World world;
};
