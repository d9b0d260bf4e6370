#include "platform/app/Application.h"

#include <chrono>
#include <cstdio>
#include <iostream>

#include "platform/app/FrameRunner.h"
#include "platform/app/LinkOpener.h"
#include "platform/app/Snapshot.h"
#include "platform/app/WindowedDriver.h"
#include "platform/core/Log.h"
#include "platform/core/OutputFile.h"
#include "platform/core/ReadFile.h"
#include "platform/input/InputScript.h"
#include "platform/store/DataDir.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreCommand.h"

namespace engine {
namespace {

struct RunError {
    int code;
    std::string message;
};

std::unique_ptr<ScriptInputSource> LoadScript(const std::optional<std::string>& path) {
    if (!path) return nullptr;
    std::string text;
    if (auto problem = ReadFile(*path, kMaxInputScriptBytes, text)) {
        throw RunError{2, "flickball: cannot read input script " + *path + " (" + *problem + ")"};
    }
    ParsedScript parsed = ParseInputScript(text);
    if (parsed.error) throw RunError{2, parsed.error->Describe()};
    return std::make_unique<ScriptInputSource>(std::move(parsed.events));
}

// False, with the reason on stderr, when the file could not be written whole.
bool WriteSnapshot(AppContext& context) {
    const auto& path = context.options.snapshotFile;
    if (!path) return true;
    OutputFile out(*path);
    out.Write(SnapshotText(MakeSnapshot(context)));
    if (auto problem = out.Commit()) {
        std::cerr << "flickball: cannot write snapshot " << *path << " (" << *problem << ")" << std::endl;
        return false;
    }
    return true;
}

int RunGame(const Options& options, const GameSetup& setup) {
    auto script = LoadScript(options.inputFile);
    std::shared_ptr<FileLogSink> fileLog;
    if (options.logFile) {
        fileLog = std::make_shared<FileLogSink>(*options.logFile);
        if (!fileLog->error().empty()) {
            throw RunError{
                2, "flickball: cannot write log file " + *options.logFile + " (" + fileLog->error() + ")"};
        }
        Log::AddSink(fileLog);
    }
    auto errors = std::make_shared<StderrLogSink>(LogLevel::Error);
    Log::AddSink(errors);

    auto store = KeyValueStore::Open(ResolveDataDir(options.dataDir));
    KeyValueStore::SetCurrent(store.get());

    World world;
    world.platform = options.platform == "android" ? RuntimePlatform::Android : RuntimePlatform::Desktop;
    world.screenWidth = options.width;
    world.screenHeight = options.height;
    world.input().pointerAsTouch = world.platform == RuntimePlatform::Android;
    // Headless runs only log the links they would open.
    if (!options.headless) world.openURL = [](const std::string& link) { OpenLink(kDesktopOpener, link); };
    AppContext context{world, options, {}, {}, {}};
    setup(context);
    if (!world.scenes().Has(options.scene)) throw RunError{2, "flickball: no scene named " + options.scene};

    FrameRunner runner(context, std::move(script));
    auto wallStart = std::chrono::steady_clock::now();
    world.LoadSceneNow(options.scene);
    int code = 0;
    if (options.headless) {
        while (!runner.ShouldStop()) {
            runner.BeginInput();
            runner.Run(options.dt);
        }
    } else {
        code = RunWindowed(context, runner);
    }
    double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    for (auto& hook : context.exitHooks) hook();
    bool written = WriteSnapshot(context);
    if (options.stats) std::cout << runner.StatsReport(wallSeconds) << std::endl;
    if (code == 0 && runner.untilMissed()) code = 3;

    KeyValueStore::SetCurrent(nullptr);
    Log::RemoveSink(errors);
    if (fileLog) {
        Log::RemoveSink(fileLog);
        if (auto problem = fileLog->Close()) {
            std::cerr << "flickball: cannot write log file " << *options.logFile << " (" << *problem << ")"
                      << std::endl;
            written = false;
        }
    }
    return written ? code : 1;
}

}  // namespace

int RunApplication(int argc, char** argv, const GameSetup& setup) {
    ParseOutcome parsed = ParseOptions(argc, argv);
    if (!parsed.options) {
        (parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message << std::endl;
        return parsed.exitCode;
    }
    const Options& options = *parsed.options;
    try {
        if (options.storeCommand) {
            return RunStoreCommand(options.storeArgs, ResolveDataDir(options.dataDir), std::cout, std::cerr);
        }
        return RunGame(options, setup);
    } catch (const RunError& e) {
        std::cerr << e.message << std::endl;
        return e.code;
    } catch (const std::exception& e) {
        std::cerr << "flickball: " << e.what() << std::endl;
        return 1;
    }
}

}  // namespace engine
