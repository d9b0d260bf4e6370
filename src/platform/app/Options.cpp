/*
 * Turns the command line into an Options value, or into a message and an exit code when there is
 * nothing to run. CLI11 splits the words and checks the fixed choices; sizes, numbers and the
 * services address are taken as text and checked afterwards by the helpers, which return an error
 * line or nothing. The first error ends the checks. Rules that span several options come last,
 * because they need the values already settled, and the words left after a subcommand are handed
 * on unread.
 */
#include "platform/app/Options.h"

#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/core/FromChars.h"

namespace engine {
namespace {

// CLI11 would read "010" as octal and "0x10" as hex, clamp an overflow and take "nan": numbers are read
// here, in decimal only, finite and in range.
template <class T>
std::optional<std::string> ParseNumber(const char* name, const std::string& text, T low, T high, T& value) {
    const char* end = text.data() + text.size();
    // Parsing must use up the whole text: "12x" stops at the x, so ptr is not end and the text is
    // refused as not a number.
    auto [ptr, error] = FromChars(text.data(), end, value);
    bool whole = ptr == end && !text.empty();
    // A NaN would pass the range check below, since both of its comparisons are false for it, so
    // it has to be caught here.
    if (error == std::errc() && whole && !std::isfinite(static_cast<double>(value)))
        error = std::errc::invalid_argument;
    if (error == std::errc::invalid_argument || !whole) {
        return fmt::format("{}: '{}' is not a {} number", name, text,
                           std::is_floating_point_v<T> ? "finite" : "decimal");
    }
    // A number too large for T lands here and not above: it was read to its end, so it is reported
    // as out of range, like one outside low to high. Both bounds are allowed values.
    if (error != std::errc() || value < low || value > high) {
        return fmt::format("{}: {} is out of range ({} to {})", name, text, low, high);
    }
    return std::nullopt;
}

// One side of WIDTHxHEIGHT: 1 to 99999, without a leading zero.
bool ParseSide(std::string_view text, int& side) {
    // Five digits at most always fit an int, so the conversion below cannot overflow and its
    // result needs no check. Refusing a leading zero also rules out 0 itself.
    if (text.empty() || text.size() > 5 || text[0] == '0') return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    std::from_chars(text.data(), text.data() + text.size(), side);
    return true;
}

std::optional<std::string> ParseSize(const std::string& text, int& width, int& height) {
    // The first x splits the text. "480x800" gives 480 and 800, while "480x800x2" leaves "800x2"
    // for the height, which fails the digit check.
    const size_t x = text.find('x');
    int w = 0;
    int h = 0;
    if (x == std::string::npos || !ParseSide(std::string_view(text).substr(0, x), w) ||
        !ParseSide(std::string_view(text).substr(x + 1), h)) {
        return "--size: '" + text + "' is not WIDTHxHEIGHT";
    }
    // Written only after both sides have passed, so a refused size leaves the caller's width and
    // height as they were.
    width = w;
    height = h;
    return std::nullopt;
}

std::optional<std::string> CheckServicesUrl(const std::string& url) {
#ifdef __EMSCRIPTEN__
    (void)url;
    return "--services: the browser build has only the service on records.db so far";
#else
    std::string_view rest = url;
    bool scheme = false;
    for (std::string_view prefix : {"http://", "https://"}) {
        if (rest.substr(0, prefix.size()) == prefix) {
            rest.remove_prefix(prefix.size());
            scheme = true;
            break;
        }
    }
    if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    const bool host = !rest.empty() && rest.find_first_of("/?# \t\r\n\f\v") == std::string_view::npos;
    if (!scheme || !host) return "--services: '" + url + "' is not http://HOST:PORT";
    return std::nullopt;
#endif
}

// An empty name would only fail once the run is over (or, for the data directory, quietly keep the records
// in memory), and a headless run has no frame to take a picture of: both are refused before anything runs.
std::optional<std::string> CheckOutputs(const Options& o) {
    const std::pair<const char*, const std::optional<std::string>*> named[] = {
        {"--data-dir", &o.dataDir},
        {"--log", &o.logFile},
        {"--snapshot", &o.snapshotFile},
        {"--screenshot", &o.screenshotFile}};
    for (const auto& [option, value] : named) {
        // An option that was not given is unset and passes; only one given with an empty text is
        // refused.
        if (*value && (*value)->empty()) return fmt::format("{}: the path is empty", option);
    }
    if (o.headless && o.screenshotFile) return "--screenshot needs a window, and --headless has none";
    return std::nullopt;
}

}  // namespace

ParseOutcome ParseOptions(int argc, const char* const* argv) {
    Options o;
    CLI::App app{"flickball: push a ball along an obstacle course against the stopwatch", "flickball"};
    app.set_version_flag("--version", std::string("flickball ") + FLICKBALL_VERSION);
    // Kept as text so that CLI11 does not convert them; ParseSize and ParseNumber do it after the
    // parse.
    std::optional<std::string> size, dt, frames, seconds;
    app.add_flag("--headless", o.headless, "run without a window at a fixed frame time, then exit");
    app.add_option("--data-dir", o.dataDir, "where records.db lives");
    app.add_option("--scene", o.scene, "first scene (default: the game's title)");
    auto* platform = app.add_option("--platform", o.platform, "what the game believes it runs on")
                         ->check(CLI::IsMember({"desktop", "android"}))
                         ->capture_default_str();
    app.add_option("--size", size, "screen pixels, WIDTHxHEIGHT (default 480x800)");
    app.add_option("--dt", dt, "headless frame time in seconds (default 1/60)");
    app.add_option("--frames", frames, "stop after this many frames");
    app.add_option("--seconds", seconds, "stop after this many game seconds");
    app.add_option("--until", o.until, "stop at the end of the first frame that logs a line containing TEXT");
    app.add_option("--input", o.inputFile, "input script");
    app.add_option("--log", o.logFile, "write the debug log to FILE");
    app.add_option("--snapshot", o.snapshotFile, "write the final state as JSON to FILE");
    std::string pilot;
    // The value may be left out, so a bare --autoplay leaves pilot empty. Whether the option was
    // given at all is therefore read from its count further down, not from pilot.
    auto* autoplay =
        app.add_option("--autoplay", pilot, "let the pilot play the game; touch: by touches only")
            ->expected(0, 1)
            ->check(CLI::IsMember({"touch"}));
    app.add_option("--signin", o.signin, "answer of the game-services sign-in")
        ->check(CLI::IsMember({"ok", "fail", "none"}))
        ->capture_default_str();
    app.add_option("--services", o.services,
                   "games server to talk to, http://HOST:PORT (default: the one on records.db)");
    app.add_option("--ads", o.ads, "whether advertisements load")
        ->check(CLI::IsMember({"ok", "fail"}))
        ->capture_default_str();
    app.add_option("--screenshot", o.screenshotFile, "PNG of the last frame (windowed)");
    app.add_flag("--stats", o.stats, "print frame statistics at exit");
    app.add_option("--replay", o.replayFile, "play a recorded run again (with --headless: re-simulate it)");
    app.add_option("--multisampling", o.multisampling,
                   "smooth the 3D scene's edges by multisampling: auto (off on software GL and when frames "
                   "run late), on or off")
        ->check(CLI::IsMember({"auto", "on", "off"}))
        ->capture_default_str();

    auto* store = app.add_subcommand(
        "store", "read or change the records: list|get KEY|set KEY TEXT|set-int KEY N|clear");
    // Without this CLI11 would refuse the words after the subcommand; with it they are kept for
    // remaining(). The subcommand's --data-dir fills the same field as the main one, so it may
    // stand on either side of the word "store".
    store->allow_extras();
    store->add_option("--data-dir", o.dataDir, "where records.db lives");

    auto* replay = app.add_subcommand("replay", "the kept runs: list|export ID FILE|import FILE|verify FILE");
    replay->allow_extras();
    replay->add_option("--data-dir", o.dataDir, "where records.db lives");

    try {
        // Help and version requests are exceptions derived from ParseError, so they must be caught
        // before it; otherwise --help would exit with 2 and not 0.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        return {std::nullopt, 0, app.help()};
    } catch (const CLI::CallForVersion&) {
        return {std::nullopt, 0, std::string("flickball ") + FLICKBALL_VERSION};
    } catch (const CLI::ParseError& e) {
        return {std::nullopt, 2, std::string("flickball: ") + e.what()};
    }
    // Each check runs only while error is still empty, so the user sees the first problem and a
    // later check cannot overwrite it.
    std::optional<std::string> error;
    if (size) error = ParseSize(*size, o.width, o.height);
    if (!error && dt) error = ParseNumber("--dt", *dt, 1e-4, 1.0, o.dt);
    // emplace() sets the option to 0 before the text is read. That does no harm on failure,
    // because the whole of o is then dropped.
    if (!error && frames) error = ParseNumber("--frames", *frames, int64_t{0}, INT64_MAX, o.frames.emplace());
    if (!error && seconds) error = ParseNumber("--seconds", *seconds, 0.0, 1e9, o.seconds.emplace());
    if (!error && o.services) error = CheckServicesUrl(*o.services);
    if (!error) error = CheckOutputs(o);
    if (error) return {std::nullopt, 2, "flickball: " + *error};
    o.autoplay = autoplay->count() > 0;
    o.autoplayTouch = pilot == "touch";
    if (o.autoplayTouch) {
        // Touch play implies android. The default "desktop" is silently replaced, but a desktop
        // the user asked for is a contradiction and is refused, which is why the count is tested
        // and not just the value.
        if (platform->count() > 0 && o.platform != "android")
            return {std::nullopt, 2,
                    "flickball: --autoplay touch plays as on a phone: use --platform android"};
        o.platform = "android";
    }
    if (o.replayFile && !o.headless) return {std::nullopt, 2, "flickball: --replay needs --headless for now"};
    // Relies on o.autoplay having been set from the count above. A replay carries recorded input,
    // and a script or the pilot would compete with it.
    if (o.replayFile && (o.inputFile || o.autoplay))
        return {std::nullopt, 2,
                "flickball: --replay brings its own input: leave out --input and --autoplay"};
    // remaining() holds the words CLI11 did not match, in the order they were typed. They are not
    // checked here; the command that receives them has to do that.
    if (replay->parsed()) {
        o.replayCommand = true;
        o.replayArgs = replay->remaining();
    }
    if (store->parsed()) {
        o.storeCommand = true;
        o.storeArgs = store->remaining();
    }
    return {o, 0, {}};
}

}  // namespace engine
