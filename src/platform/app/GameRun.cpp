#include "platform/app/GameRun.h"

#include <iostream>

#include "platform/app/BrowserPage.h"
#include "platform/app/LinkOpener.h"
#include "platform/app/ReplayFile.h"
#include "platform/app/RunError.h"
#include "platform/app/Snapshot.h"
#include "platform/app/WebLink.h"
#include "platform/core/OutputFile.h"
#include "platform/core/ReadFile.h"
#include "platform/input/InputScript.h"
#include "platform/store/DataDir.h"

namespace engine {
namespace {

std::unique_ptr<ScriptInputSource> LoadScript(const Options& options) {
    const auto& path = options.inputFile;
    if (!path) return nullptr;
    std::string text;
    if (auto problem = ReadFile(*path, kMaxInputScriptBytes, text)) {
        throw RunError{2, "flickball: cannot read input script " + *path + " (" + *problem + ")"};
    }
    ParsedScript parsed = ParseInputScript(text);
    if (parsed.error) throw RunError{2, parsed.error->Describe()};
    // A window's frame time varies: there an event older than the one before it counts from that one.
    if (auto late = options.headless ? CheckFrameTimes(parsed.events, options.dt) : std::nullopt) {
        throw RunError{2, late->Describe()};
    }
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

}  // namespace

GameRun::GameRun(Options options, const GameSetup& setup) : options_(std::move(options)) {
    auto script = LoadScript(options_);
    std::optional<ReadReplay> replay;
    if (options_.replayFile) replay = LoadReplayFile(*options_.replayFile);
    if (options_.logFile) {
        fileLog_ = std::make_shared<FileLogSink>(*options_.logFile);
        if (!fileLog_->error().empty()) {
            throw RunError{
                2, "flickball: cannot write log file " + *options_.logFile + " (" + fileLog_->error() + ")"};
        }
        Log::AddSink(fileLog_);
    }
    errors_ = std::make_shared<StderrLogSink>(LogLevel::Error);
    Log::AddSink(errors_);

    // The pilot's times are no player's records: unless it is given a data directory, it plays on a store
    // that ends with the run.
    // A replay plays on the records it was recorded with, and leaves the player's alone.
    if (replay) {
        store_ = StoreOfReplay(*replay->replay);
    } else {
        store_ = options_.autoplay && !options_.dataDir
                     ? KeyValueStore::OpenInMemory()
                     : KeyValueStore::Open(ResolveDataDir(options_.dataDir));
    }
    KeyValueStore::SetCurrent(store_.get());

    world_ = std::make_unique<World>();
    World& world = *world_;
    world.platform = options_.platform == "android" ? RuntimePlatform::Android : RuntimePlatform::Desktop;
    world.screenWidth = options_.width;
    world.screenHeight = options_.height;
    world.input().pointerAsTouch = world.platform == RuntimePlatform::Android;
    // Headless runs only log the links they would open; windows and pages open them in a browser.
#ifdef __EMSCRIPTEN__
    if (!options_.headless)
        world.linkOpener = [](const std::string& link) { OpenLinkInNewTab(WebLink(link)); };
#else
    if (!options_.headless)
        world.linkOpener = [](const std::string& link) { OpenLink(kDesktopOpener, WebLink(link)); };
#endif
    context_ = std::make_unique<AppContext>(AppContext{world, options_, {}, {}, {}, {}});
    setup(*context_);
    if (replay) {
        CheckReplayFits(*replay->replay, context_->replay, *options_.replayFile);
        replay_ = std::move(replay->replay);
        options_.scene = context_->replay.scene;
        options_.frames = std::min(options_.frames.value_or(INT64_MAX), replay_->FrameCount());
        context_->replay.prepare(*replay_);
        script = std::make_unique<ScriptInputSource>(std::move(replay->events));
        clock_ = std::make_unique<ReplayClock>(replay_->frameTimes);
    }
    const std::string scene = options_.scene.value_or(world.scenes().first());
    if (scene.empty()) throw RunError{2, "flickball: the game names no first scene: give --scene NAME"};
    if (!world.scenes().Has(scene)) throw RunError{2, "flickball: no scene named " + scene};

    runner_ = std::make_unique<FrameRunner>(*context_, std::move(script));
    wallStart_ = std::chrono::steady_clock::now();
    world.LoadSceneNow(scene);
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
    if (code_ != 0 || runner_->shouldStop()) return false;
    if (!options_.headless) {
        code_ = window_->Frame();
        return code_ == 0 && !runner_->shouldStop();
    }
    double dt = clock_ ? clock_->Next() : options_.dt;
    runner_->BeginInput(dt);
    runner_->Run(dt);
    return !runner_->shouldStop();
}

std::optional<Replay> GameRun::Score() const {
    if (!replay_) return std::nullopt;
    Replay scored = *replay_;
    scored.segments.clear();
    scored.totalHundredths = 0;
    scored.goal = false;
    context_->replay.score(scored);
    return scored;
}

int GameRun::Finish() {
    if (window_ && code_ == 0) code_ = window_->Finish();
    double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    for (auto& hook : context_->exitHooks) hook();
    bool written = WriteSnapshot(*context_);
    if (options_.stats) {
        std::cout << runner_->StatsReport(wallSeconds) << "\n";
        if (window_) std::cout << window_->StatsReport() << "\n";
        std::cout << std::flush;
    }
    if (code_ == 0 && runner_->untilMissed()) code_ = 3;
    // The log is complete here: it is closed now, so that a failure to write it still sets the exit code.
    if (fileLog_) {
        Log::RemoveSink(fileLog_);
        if (auto problem = fileLog_->Close()) {
            std::cerr << "flickball: cannot write log file " << *options_.logFile << " (" << *problem << ")"
                      << std::endl;
            written = false;
        }
    }
    if (!written) code_ = 1;
    return code_;
}

}  // namespace engine
