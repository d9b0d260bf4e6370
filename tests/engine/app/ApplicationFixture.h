/*
 * Runs the whole application in-process on a tiny two-object scene and gives each test a scratch
 * directory for its inputs and outputs. Run builds an argv, adds a data directory inside the
 * scratch directory, and passes SetUpTestGame to RunApplication to register the scene and an extra
 * snapshot section. Write and Read use the same directory, so a test can feed in a script and
 * inspect the log or snapshot afterwards.
 */
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/core/NumberFormat.h"
#include "platform/ui/TextLabel.h"

namespace engine {

namespace fs = std::filesystem;

// Logs what the pointer does and counts frames on a label, so runs can be compared.
class Echo : public Component {
    ENGINE_COMPONENT(Echo)
  public:
    void OnFrame() override {
        World& w = gameObject().world();
        if (w.input().GetMouseButtonDown()) {
            glm::vec2 p = w.input().mousePosition();
            Log::Info("down at " + FormatGeneral(p.x) + " " + FormatGeneral(p.y));
        }
        if (w.input().GetKeyDown(Key::Space)) Log::Warning("space");
        // The label is dereferenced without a check, so a TextLabel must sit on the same object;
        // SetUpTestGame adds one just before Echo.
        GetComponent<TextLabel>()->text = "frame " + std::to_string(w.frameCount());
    }
};

inline void SetUpTestGame(AppContext& context) {
    context.world.scenes().Register("scene_test", [](World& w) {
        auto& root = w.CreateObject("Root");
        auto& label = w.CreateObject("Label", &root);
        label.transform().setLocalPosition({1, 2, 3});
        label.AddComponent<TextLabel>();
        label.AddComponent<Echo>();
    });
    context.snapshotSections.push_back([](nlohmann::json& s) { s["run_state"] = {{"test", true}}; });
}

class ApplicationFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep test processes that run side by side out of each
        // other's files.
        dir = fs::temp_directory_path() / ("flickball-app-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int Run(std::vector<std::string> args) {
        args.insert(args.begin(), "flickball");
        args.push_back("--data-dir");
        args.push_back((dir / "data").string());
        std::vector<char*> argv;
        // These pointers lead into the strings of args, so args must not change once this loop has
        // run.
        for (auto& a : args) argv.push_back(a.data());
        return RunApplication(static_cast<int>(argv.size()), argv.data(), SetUpTestGame);
    }
    struct Outcome {
        int code;
        std::string err;
    };
    Outcome RunCapturingStderr(std::vector<std::string> args) {
        ::testing::internal::CaptureStderr();
        int code = Run(std::move(args));
        return {code, ::testing::internal::GetCapturedStderr()};
    }
    std::string Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on file before
        // the path is returned.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    std::string Read(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
};

}  // namespace engine
