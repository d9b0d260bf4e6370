#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The command line of the game (see README): how to run, what to feed in and what to write out.
struct Options {
    bool headless = false;
    std::optional<std::string> dataDir;
    // Unset: the scene the game registered as its first.
    std::optional<std::string> scene;
    std::string platform = "desktop";
    int width = 480;
    int height = 800;
    double dt = 1.0 / 60.0;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::optional<std::string> until;
    std::optional<std::string> inputFile;
    std::optional<std::string> logFile;
    std::optional<std::string> snapshotFile;
    bool autoplay = false;
    // `--autoplay touch`: the pilot plays by touches only, as on a phone.
    bool autoplayTouch = false;
    std::string signin = "ok";
    // The games server to talk to; none: the service embedded on records.db.
    std::optional<std::string> services;
    std::string ads = "ok";
    std::optional<std::string> screenshotFile;
    // `--replay FILE`: plays a recorded run again (headless: re-simulates it).
    std::optional<std::string> replayFile;
    bool stats = false;
    // Whether the 3D scene is multisampled: auto (by what the device sustains), on or off.
    std::string multisampling = "auto";

    // `flickball store …`: the words after "store".
    bool storeCommand = false;
    // `flickball replay …`: the words after "replay".
    bool replayCommand = false;
    std::vector<std::string> storeArgs;
    std::vector<std::string> replayArgs;
};

struct ParseOutcome {
    std::optional<Options> options;
    int exitCode = 0;     // when options is empty: 0 after --help/--version, 2 for bad usage
    std::string message;  // what to print (usage text or the one-line error)
};

ParseOutcome ParseOptions(int argc, const char* const* argv);

}  // namespace engine
