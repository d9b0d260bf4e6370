/*
 * Turns the text of an input script into timed events and plays them into Input. ParseInputScript
 * takes each line's moment first, then looks the verb up in kVerbs, whose argument shape decides
 * how the rest is read; the first bad line ends the parse with an error and no events. The parser
 * doesn't know the frame time, so CheckFrameTimes tests the order across frames separately.
 * ScriptInputSource hands over the events as their frames come up, and ApplyScriptEvent turns each
 * into calls on Input.
 */
#include "platform/input/InputScript.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

#include "platform/core/FromChars.h"

namespace engine {
namespace {

struct VerbInfo {
    const char* name;
    ScriptEvent::Verb verb;
    enum class Args { Position, TouchPosition, KeyName, ButtonName, Stick, Number, Object, None } args;
};

// DialogNo has no row: `dialog` starts as DialogYes and the parser changes it when the answer is
// no. A new verb needs a row here and a case in ApplyScriptEvent, and the names must stay distinct
// because the lookup keeps the last match.
constexpr VerbInfo kVerbs[] = {
    {"mouse-down", ScriptEvent::Verb::MouseDown, VerbInfo::Args::Position},
    {"mouse-move", ScriptEvent::Verb::MouseMove, VerbInfo::Args::Position},
    {"mouse-up", ScriptEvent::Verb::MouseUp, VerbInfo::Args::Position},
    {"touch-begin", ScriptEvent::Verb::TouchBegin, VerbInfo::Args::TouchPosition},
    {"touch-move", ScriptEvent::Verb::TouchMove, VerbInfo::Args::TouchPosition},
    {"touch-end", ScriptEvent::Verb::TouchEnd, VerbInfo::Args::TouchPosition},
    {"touch-cancel", ScriptEvent::Verb::TouchCancel, VerbInfo::Args::TouchPosition},
    {"key-down", ScriptEvent::Verb::KeyDown, VerbInfo::Args::KeyName},
    {"key-up", ScriptEvent::Verb::KeyUp, VerbInfo::Args::KeyName},
    {"click", ScriptEvent::Verb::Click, VerbInfo::Args::Object},
    {"dialog", ScriptEvent::Verb::DialogYes, VerbInfo::Args::None},
    {"ad-close", ScriptEvent::Verb::AdClose, VerbInfo::Args::None},
    {"pad-down", ScriptEvent::Verb::PadDown, VerbInfo::Args::ButtonName},
    {"pad-up", ScriptEvent::Verb::PadUp, VerbInfo::Args::ButtonName},
    {"pad-stick", ScriptEvent::Verb::PadStick, VerbInfo::Args::Stick},
    {"focus-lost", ScriptEvent::Verb::FocusLost, VerbInfo::Args::None},
    {"wheel", ScriptEvent::Verb::Wheel, VerbInfo::Args::Number},
};

// Decimal only; a position must be finite, or the UI would lay out NaNs.
template <class T>
bool ParseNumber(const std::string& text, T& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = FromChars(text.data(), end, value);
    return ec == std::errc() && ptr == end && std::isfinite(static_cast<double>(value));
}

// Splits on any whitespace, so the carriage return of a Windows line ending vanishes too. A blank
// line gives an empty list.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// "FRAME" or "FRAME-SECONDS"; what is wrong with it, if anything.
std::optional<std::string> ParseMoment(const std::string& word, ScriptEvent& event) {
    // The search starts at the second character so that a leading minus stays with the number:
    // `-5` is read as frame -5 and refused below, while `120-0.008` splits into frame 120 and age
    // 0.008.
    auto dash = word.find('-', 1);
    if (!ParseNumber(word.substr(0, dash), event.frame) || event.frame < 0)
        return "'" + word + "' is not a frame number";
    if (dash == std::string::npos) return std::nullopt;
    std::string seconds = word.substr(dash + 1);
    // Requiring a digit first keeps the age from being negative: in `12--1` the seconds would be
    // `-1`, an event after its frame's sampling. It also means that `.5` must be written `0.5`.
    if (seconds.empty() || !std::isdigit(static_cast<unsigned char>(seconds[0])) ||
        !ParseNumber(seconds, event.age))
        return "'" + word + "': the seconds before the frame are not a number";
    return std::nullopt;
}

std::string Seconds(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

std::string ScriptError::Describe() const { return "input:" + std::to_string(line) + ": " + message; }

// Puts the events on one time line, frame * frameTime - age, and reports the first that steps
// back. The parser lets such a case through: with 0.016 s frames, `10` is at 0.16 s and a
// following `11-0.02` at 0.156 s, though its frame number is higher.
std::optional<ScriptError> CheckFrameTimes(const std::vector<ScriptEvent>& events, double frameTime) {
    double last = -std::numeric_limits<double>::infinity();
    for (const ScriptEvent& e : events) {
        const double at = static_cast<double>(e.frame) * frameTime - e.age;
        // The small slack lets equal moments pass when rounding puts them a hair apart, such as
        // frame 10 and frame 11 less one frame time.
        if (at < last - 1e-9) {
            return ScriptError{e.line, Seconds(e.age) + " s before frame " + std::to_string(e.frame) +
                                           " comes before the line above it (the frame time is " +
                                           Seconds(frameTime) + " s)"};
        }
        // Keeping the maximum stops events within the slack from moving the limit back bit by bit.
        last = std::max(last, at);
    }
    return std::nullopt;
}

ParsedScript ParseInputScript(const std::string& text) {
    ParsedScript result;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    int64_t lastFrame = 0;
    double lastAge = 0.0;
    // Dropping the events read so far means the caller gets a whole script or an error, not a part
    // of one. lineNo is captured by reference, so the error names the line being read.
    auto fail = [&](std::string message) {
        result.events.clear();
        result.error = ScriptError{lineNo, std::move(message)};
        return result;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        // A hash cuts the line wherever it stands, even inside a word, so no name in a script can
        // contain one.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        auto words = Words(raw);
        if (words.empty()) continue;
        ScriptEvent event;
        event.line = lineNo;
        if (auto wrong = ParseMoment(words[0], event)) return fail(*wrong);
        // Equal frames are allowed, as several events may share one: `10-0.005` then `10-0.002` is
        // in order, the reverse is refused. When the frame number rises the age is free, since
        // judging it needs the frame time.
        if (event.frame < lastFrame)
            return fail("frame " + std::to_string(event.frame) + " comes after frame " +
                        std::to_string(lastFrame));
        // Within a frame, later lines happened later: no further before the frame's sampling.
        if (event.frame == lastFrame && event.age > lastAge)
            return fail("'" + words[0] + "' comes before the line above it");
        lastFrame = event.frame;
        lastAge = event.age;
        if (words.size() < 2) return fail("missing verb after the frame number");
        const VerbInfo* info = nullptr;
        for (const auto& v : kVerbs) {
            if (words[1] == v.name) info = &v;
        }
        if (!info) return fail("unknown verb '" + words[1] + "'");
        event.verb = info->verb;
        std::vector<std::string> args(words.begin() + 2, words.end());
        // On a wrong count the error is already stored in result through fail, whose returned copy
        // is dropped here, so callers just return result.
        auto expect = [&](size_t n, const std::string& usage) -> bool {
            return args.size() == n || (fail(usage), false);
        };
        switch (info->args) {
            case VerbInfo::Args::Position:
                if (!expect(2, "expected: FRAME VERB X Y")) return result;
                if (!ParseNumber(args[0], event.position.x) || !ParseNumber(args[1], event.position.y))
                    return fail("position '" + args[0] + " " + args[1] + "' is not two numbers");
                break;
            case VerbInfo::Args::TouchPosition:
                if (!expect(3, "expected: FRAME VERB ID X Y")) return result;
                if (!ParseNumber(args[0], event.touchId))
                    return fail("touch id '" + args[0] + "' is not a number");
                if (!ParseNumber(args[1], event.position.x) || !ParseNumber(args[2], event.position.y))
                    return fail("position '" + args[1] + " " + args[2] + "' is not two numbers");
                break;
            case VerbInfo::Args::KeyName: {
                if (!expect(1, "expected: FRAME VERB KEY")) return result;
                auto key = KeyFromName(args[0]);
                if (!key) return fail("unknown key '" + args[0] + "'");
                event.key = *key;
                break;
            }
            case VerbInfo::Args::ButtonName: {
                if (!expect(1, "expected: FRAME VERB BUTTON")) return result;
                auto button = PadButtonFromName(args[0]);
                if (!button) return fail("unknown gamepad button '" + args[0] + "'");
                event.button = *button;
                break;
            }
            case VerbInfo::Args::Stick:
                if (!expect(2, "expected: FRAME pad-stick X Y")) return result;
                if (!ParseNumber(args[0], event.value.x) || !ParseNumber(args[1], event.value.y) ||
                    std::abs(event.value.x) > 1.0f || std::abs(event.value.y) > 1.0f)
                    return fail("stick '" + args[0] + " " + args[1] + "' is not two numbers from -1 to 1");
                break;
            case VerbInfo::Args::Number:
                if (!expect(1, "expected: FRAME wheel NOTCHES")) return result;
                if (!ParseNumber(args[0], event.value.x))
                    return fail("wheel notches '" + args[0] + "' is not a number");
                break;
            case VerbInfo::Args::Object:
                if (!expect(1, "expected: FRAME click OBJECT")) return result;
                event.target = args[0];
                break;
            case VerbInfo::Args::None:
                // Despite its shape None, `dialog` takes one argument: `120 dialog no` starts as
                // DialogYes from the table and becomes DialogNo here, while `yes` leaves it alone.
                if (event.verb == ScriptEvent::Verb::DialogYes) {
                    if (!expect(1, "expected: FRAME dialog yes|no")) return result;
                    if (args[0] == "no") {
                        event.verb = ScriptEvent::Verb::DialogNo;
                    } else if (args[0] != "yes") {
                        return fail("dialog answer '" + args[0] + "' is not yes or no");
                    }
                } else if (!expect(0, words[1] + " takes no arguments")) {
                    return result;
                }
                break;
        }
        result.events.push_back(std::move(event));
    }
    return result;
}

// Pointer and touch events pass their age on, so Input learns how long before the sampling they
// happened. The calls for keys, the pad, the wheel and actions take no age, so seconds written on
// those lines serve only the order checks.
void ApplyScriptEvent(const ScriptEvent& event, Input& input) {
    using V = ScriptEvent::Verb;
    switch (event.verb) {
        case V::MouseDown:
            input.PointerDown(event.position, event.age);
            break;
        case V::MouseMove:
            input.PointerMove(event.position, event.age);
            break;
        case V::MouseUp:
            input.PointerUp(event.position, event.age);
            break;
        case V::TouchBegin:
            input.TouchBegin(event.touchId, event.position, event.age);
            break;
        case V::TouchMove:
            input.TouchMove(event.touchId, event.position, event.age);
            break;
        case V::TouchEnd:
            input.TouchEnd(event.touchId, event.position, event.age);
            break;
        case V::TouchCancel:
            input.TouchCancel(event.touchId, event.position, event.age);
            break;
        case V::KeyDown:
            input.SetKey(event.key, true);
            break;
        case V::KeyUp:
            input.SetKey(event.key, false);
            break;
        case V::Click:
            input.AddAction({UiAction::Kind::Click, event.target});
            break;
        case V::DialogYes:
            input.AddAction({UiAction::Kind::DialogYes, {}});
            break;
        case V::DialogNo:
            input.AddAction({UiAction::Kind::DialogNo, {}});
            break;
        case V::AdClose:
            input.AddAction({UiAction::Kind::AdClose, {}});
            break;
        case V::PadDown:
            input.SetPadButton(event.button, true);
            break;
        case V::PadUp:
            input.SetPadButton(event.button, false);
            break;
        case V::PadStick:
            input.SetPadStick(event.value);
            break;
        case V::FocusLost:
            // As the window's driver does: whatever was held lets go.
            input.ReleaseAll();
            input.LoseFocus();
            break;
        case V::Wheel:
            input.Wheel(event.value.x);
            break;
    }
}

// Relies on events in frame order, as ParseInputScript gives them, and stops at the first one
// still to come. Comparing with <= keeps the events of a skipped frame: with events on frames 3, 3
// and 5, Apply(3) sends two and Apply(6) the third. next_ only moves forward, so no event is sent
// twice.
void ScriptInputSource::Apply(int64_t frame, Input& input) {
    while (next_ < events_.size() && events_[next_].frame <= frame) ApplyScriptEvent(events_[next_++], input);
}

}  // namespace engine
