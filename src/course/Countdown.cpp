/*
 * Adds up frame times and writes them to three labels, which then serve as the source for every
 * read-out. OnFrame advances the timer only while play is open and the stopwatch is not paused; it
 * starts paused, so ReStart must be called once before anything counts. Reset touches neither
 * flag, which lets a checkpoint begin a new segment without a break in the counting. Stop sets
 * both flags, and the second one makes later resets leave the final time alone.
 */
#include "course/Countdown.h"

#include <cmath>
#include <exception>

#include "common/FailureLog.h"
#include "common/Lookup.h"
#include "common/ParseDecimal.h"
#include "common/SegmentTime.h"
#include "course/GameScript.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/World.h"

using engine::FormatNumber;
using lookup::FindLabel;

namespace {

engine::TextLabel& Label(const engine::Ref<engine::TextLabel>& label) {
    return lookup::Required(label, "stopwatch label");
}

// Formats only when the value differs from the one last formatted. The stored value starts at -1,
// which no time yields, so the first zero is formatted too.
template <class Shown>
const std::string& TwoDigits(float value, Shown& shown) {
    if (value != shown.value) {
        shown.value = value;
        shown.text = FormatNumber(value, "00");
    }
    return shown.text;
}

}  // namespace

Countdown& Countdown::Of(const engine::Ref<engine::GameObject>& gameSystem) {
    return lookup::ComponentOf<Countdown>(gameSystem, "Countdown on GameSystem");
}

void Countdown::ReStart() {
    paused = false;
    stopped = false;
}

void Countdown::Stop() {
    paused = true;
    stopped = true;
}

void Countdown::Reset() {
    // Stopped by the goal: the final time stays on show until the scene changes.
    if (stopped) return;
    timer = startTime;
    Refresh(false);
}

std::string Countdown::GetMinSecMSec() {
    try {
        return Label(countLabelMin).text + ":" + Label(countLabelSec).text + "." + Label(countLabelMSec).text;
    } catch (const std::exception&) {
        LogFailure("Countdown.GetMinSecMSec");
        return "";
    }
}

int64_t Countdown::GetMinSecMSecLong() {
    try {
        // Read from the labels so that it agrees with the text from GetMinSecMSec: "01:23.45" on
        // show gives 83450.
        auto time = SegmentTime::Parse(Label(countLabelMin).text + ":" + Label(countLabelSec).text + "." +
                                       Label(countLabelMSec).text);
        // Caught just below, so an unreadable text is logged and gives 0 like a missing label.
        if (!time) throw std::invalid_argument("the stopwatch shows no time");
        return time->Milliseconds();
    } catch (const std::exception&) {
        LogFailure("Countdown.GetMinSecMSecLong");
        return 0;
    }
}

// Gives 0 without a log line when the label is missing or holds no number; GetSec and GetMSec do
// the same.
int32_t Countdown::GetMin() {
    try {
        return ParseInt32(Label(countLabelMin).text);
    } catch (const std::exception&) {
        return 0;
    }
}

int32_t Countdown::GetSec() {
    try {
        return ParseInt32(Label(countLabelSec).text);
    } catch (const std::exception&) {
        return 0;
    }
}

int32_t Countdown::GetMSec() {
    try {
        return ParseInt32(Label(countLabelMSec).text);
    } catch (const std::exception&) {
        return 0;
    }
}

void Countdown::OnStart() {
    try {
        engine::World& world = gameObject().world();
        countLabelMin = FindLabel(world, "CountLabelMin");
        countLabelSec = FindLabel(world, "CountLabelSec");
        countLabelMSec = FindLabel(world, "CountLabelMSec");
    } catch (const std::exception&) {
        LogFailure("Countdown.OnStart");
    }
    // Runs even when a label was not found, so the timer is set in either case and the labels that
    // exist show zero up to the first missing one.
    Reset();
}

void Countdown::OnFrame() {
    if (!GameScript::isStartCountDownFinish || paused) return;
    // Counted from frame times, never from a clock, so that a replayed run shows the same times.
    timer += gameObject().world().deltaTime();
    Refresh(true);
}

void Countdown::Refresh(bool capHundredths) {
    float t = timer;
    try {
        // For 83.996 seconds the minutes are floor(1.39) = "01" and the seconds floor(23.996) =
        // "23". The hundredths come to 99.6, which rounds to "100" and is cut to "99".
        Label(countLabelMin).text = TwoDigits(std::floor(t / 60.0f), shownMin);
        Label(countLabelSec).text = TwoDigits(std::floor(std::fmod(t, 60.0f)), shownSec);
        std::string hundredths = FormatNumber(std::fmod(t, 1.0f) * 100.0f, "00");
        if (capHundredths && hundredths.size() >= 3) hundredths = "99";
        Label(countLabelMSec).text = hundredths;
    } catch (const std::exception&) {
        LogFailure("Countdown.Refresh");
    }
}
