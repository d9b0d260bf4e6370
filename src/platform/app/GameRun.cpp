#include "platform/app/GameRun.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "platform/app/LinkOpener.h"
#include "platform/app/RunError.h"
#include "platform/app/Snapshot.h"
#include "platform/input/InputScript.h"
#include "platform/store/DataDir.h"

namespace engine {
namespace {

std::unique_ptr<ScriptInputSource> LoadScript(const std::optional<std::string>& path) {
    if (!path) return nullptr;
    std::ifstream in(*path, std::ios::binary);
    if (!in) throw RunError{2, "flickball: cannot read input script " + *path};
    std::stringstream text;
    text << in.rdbuf();
    ParsedScript parsed = ParseInputScript(text.str());
    if (parsed.error) throw RunError{2, parsed.error->Describe()};
    return std::make_unique<ScriptInputSource>(std::move(parsed.events));
}

void WriteSnapshot(AppContext& context) {
    const auto& path = context.options.snapshotFile;
    if (!path) return;
    std::ofstream out(*path, std::ios::binary);
    if (!out) throw RunError{1, "flickball: cannot write snapshot " + *path};
    out << MakeSnapshot(context).dump(2) << "\n";
}

}  // namespace

GameRun::GameRun(Options options, const GameSetup& setup) : options_(std::move(options)) {
    auto script = LoadScript(options_.inputFile);
    if (options_.logFile) {
        fileLog_ = std::make_shared<FileLogSink>(*options_.logFile);
        if (!fileLog_->isOpen()) throw RunError{2, "flickball: cannot write log file " + *options_.logFile};
        Log::AddSink(fileLog_);
    }
    errors_ = std::make_shared<StderrLogSink>(LogLevel::Error);
    Log::AddSink(errors_);

    // The pilot's times are no player's records: unless it is given a data directory, it plays on a store
    // that ends with the run.
    store_ = options_.autoplay && !options_.dataDir ? KeyValueStore::OpenInMemory()
                                                    : KeyValueStore::Open(ResolveDataDir(options_.dataDir));
    KeyValueStore::SetCurrent(store_.get());

    world_ = std::make_unique<World>();
    World& world = *world_;
    world.platform = options_.platform == "android" ? RuntimePlatform::Android : RuntimePlatform::Desktop;
    world.screenWidth = options_.width;
    world.screenHeight = options_.height;
    world.input().pointerAsTouch = world.platform == RuntimePlatform::Android;
    // Headless runs only log the links they would open.
    if (!options_.headless)
        world.linkOpener = [](const std::string& link) { OpenLink(kDesktopOpener, link); };
    context_ = std::make_unique<AppContext>(AppContext{world, options_, {}, {}, {}});
    setup(*context_);
    if (!world.scenes().Has(options_.scene)) throw RunError{2, "flickball: no scene named " + options_.scene};

    runner_ = std::make_unique<FrameRunner>(*context_, std::move(script));
    wallStart_ = std::chrono::steady_clock::now();
    world.LoadSceneNow(options_.scene);
    if (options_.headless) return;
    try {
        window_ = std::make_unique<WindowedDriver>(*context_, *runner_);
    } catch (const std::exception& e) {
        // No window: the run ends before its first frame, and still writes what it owes.
        std::cerr << "flickball: " << e.what() << std::endl;
        code_ = 1;
    }
}

// The world goes after the sinks, so that its teardown stays out of the log.
GameRun::~GameRun() {
    KeyValueStore::SetCurrent(nullptr);
    Log::RemoveSink(errors_);
    if (fileLog_) Log::RemoveSink(fileLog_);
}

bool GameRun::Frame() {
    if (code_ != 0 || runner_->ShouldStop()) return false;
    if (!options_.headless) {
        code_ = window_->Frame();
        return code_ == 0 && !runner_->ShouldStop();
    }
    runner_->BeginInput();
    runner_->Run(options_.dt);
    return !runner_->ShouldStop();
}

int GameRun::Finish() {
    if (window_ && code_ == 0) code_ = window_->Finish();
    double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    for (auto& hook : context_->exitHooks) hook();
    WriteSnapshot(*context_);
    if (options_.stats) std::cout << runner_->StatsReport(wallSeconds) << std::endl;
    if (code_ == 0 && runner_->untilMissed()) code_ = 3;
    return code_;
}

}  // namespace engine
