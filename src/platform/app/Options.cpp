#include "platform/app/Options.h"

#include <CLI/CLI.hpp>
#include <regex>

namespace engine {
namespace {

std::optional<std::string> ParseSize(const std::string& text, int& width, int& height) {
    static const std::regex pattern(R"(([1-9][0-9]{0,4})x([1-9][0-9]{0,4}))");
    std::smatch m;
    if (!std::regex_match(text, m, pattern)) return "--size: '" + text + "' is not WIDTHxHEIGHT";
    width = std::stoi(m[1]);
    height = std::stoi(m[2]);
    return std::nullopt;
}

}  // namespace

ParseOutcome ParseOptions(int argc, const char* const* argv) {
    Options o;
    CLI::App app{"flickball: push a ball along an obstacle course against the stopwatch", "flickball"};
    app.set_version_flag("--version", std::string("flickball ") + FLICKBALL_VERSION);
    std::string size;
    app.add_flag("--headless", o.headless, "run without a window at a fixed frame time, then exit");
    app.add_option("--data-dir", o.dataDir, "where records.db lives");
    app.add_option("--scene", o.scene, "first scene")->capture_default_str();
    auto* platform = app.add_option("--platform", o.platform, "what the game believes it runs on")
                         ->check(CLI::IsMember({"desktop", "android"}))
                         ->capture_default_str();
    app.add_option("--size", size, "screen pixels, WIDTHxHEIGHT (default 480x800)");
    app.add_option("--dt", o.dt, "headless frame time in seconds (default 1/60)")
        ->check(CLI::Range(1e-4, 1.0));
    app.add_option("--frames", o.frames, "stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", o.seconds, "stop after this many game seconds")->check(CLI::Range(0.0, 1e9));
    app.add_option("--until", o.until, "stop at the end of the first frame that logs a line containing TEXT");
    app.add_option("--input", o.inputFile, "input script");
    app.add_option("--log", o.logFile, "write the debug log to FILE");
    app.add_option("--snapshot", o.snapshotFile, "write the final state as JSON to FILE");
    std::string pilot;
    auto* autoplay =
        app.add_option("--autoplay", pilot, "let the pilot play the game; touch: by touches only")
            ->expected(0, 1)
            ->check(CLI::IsMember({"touch"}));
    app.add_option("--signin", o.signin, "answer of the game-services sign-in")
        ->check(CLI::IsMember({"ok", "fail", "none"}))
        ->capture_default_str();
    app.add_option("--ads", o.ads, "whether advertisements load")
        ->check(CLI::IsMember({"ok", "fail"}))
        ->capture_default_str();
    app.add_option("--screenshot", o.screenshotFile, "PNG of the last frame (windowed)");
    app.add_flag("--stats", o.stats, "print frame statistics at exit");

    auto* store = app.add_subcommand(
        "store", "read or change the records: list|get KEY|set KEY TEXT|set-int KEY N|clear");
    store->allow_extras();
    store->add_option("--data-dir", o.dataDir, "where records.db lives");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return {std::nullopt, 0, app.help()};
    } catch (const CLI::CallForVersion&) {
        return {std::nullopt, 0, std::string("flickball ") + FLICKBALL_VERSION};
    } catch (const CLI::ParseError& e) {
        return {std::nullopt, 2, std::string("flickball: ") + e.what()};
    }
    if (!size.empty()) {
        if (auto error = ParseSize(size, o.width, o.height)) return {std::nullopt, 2, "flickball: " + *error};
    }
    o.autoplay = autoplay->count() > 0;
    o.autoplayTouch = pilot == "touch";
    if (o.autoplayTouch) {
        if (platform->count() > 0 && o.platform != "android")
            return {std::nullopt, 2,
                    "flickball: --autoplay touch plays as on a phone: use --platform android"};
        o.platform = "android";
    }
    if (store->parsed()) {
        o.storeCommand = true;
        o.storeArgs = store->remaining();
    }
    return {o, 0, {}};
}

}  // namespace engine
