#include "course/Countdown.h"

#include <cmath>
#include <exception>

#include "course/CourseLabels.h"
#include "course/GameScript.h"
#include "platform/core/NumberFormat.h"
#include "platform/core/World.h"
#include "progress/ParseDecimal.h"

using courselabels::FindLabel;
using courselabels::Label;
using courselabels::LogFailure;
using engine::FormatNumber;

void Countdown::ReStart() { paused = false; }

void Countdown::Stop() { paused = true; }

void Countdown::Reset() {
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
        int64_t minutes = ParseInt64(Label(countLabelMin).text);
        int64_t seconds = ParseInt64(Label(countLabelSec).text);
        return ParseInt64(std::to_string(minutes * 60 + seconds) + Label(countLabelMSec).text + "0");
    } catch (const std::exception&) {
        LogFailure("Countdown.GetMinSecMSecLong");
        return 0;
    }
}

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
        countLabelMin = FindLabel("CountLabelMin");
        countLabelSec = FindLabel("CountLabelSec");
        countLabelMSec = FindLabel("CountLabelMSec");
    } catch (const std::exception&) {
        LogFailure("Countdown.OnStart");
    }
    Reset();
}

void Countdown::OnFrame() {
    if (!GameScript::isStartCountDownFinish || paused) return;
    // Counted from frame times, never from a clock, so that a replayed run shows the same times.
    timer += engine::World::Current().deltaTime();
    Refresh(true);
}

void Countdown::Refresh(bool capHundredths) {
    float t = timer;
    try {
        Label(countLabelMin).text = FormatNumber(std::floor(t / 60.0f), "00");
        Label(countLabelSec).text = FormatNumber(std::floor(std::fmod(t, 60.0f)), "00");
        std::string hundredths = FormatNumber(std::fmod(t, 1.0f) * 100.0f, "00");
        if (capHundredths && hundredths.size() >= 3) hundredths = "99";
        Label(countLabelMSec).text = hundredths;
    } catch (const std::exception&) {
        LogFailure("Countdown.Refresh");
    }
}
