#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/InputScript.h"

namespace engine {

// One run on the course as played: what it needs to be played again frame for frame, and what it scored
// (see docs/replay-format.md).
struct Replay {
    static constexpr int kFormatVersion = 1;

    // Equal frame times in a row, as one entry.
    struct FrameTimes {
        double dt = 0.0;
        int64_t count = 0;
        bool operator==(const FrameTimes&) const = default;
    };
    // A records entry as the run found it: what the course shows and decides (which checkpoints are on
    // record) depends on them.
    struct Entry {
        std::string key;
        bool isInt = false;
        std::string value;
        bool operator==(const Entry&) const = default;
    };
    struct Segment {
        int checkPoint = 0;
        int64_t hundredths = 0;
        bool operator==(const Segment&) const = default;
    };

    // Hex digests: a replay plays back only on the course and the simulation it was recorded on.
    std::string course;
    std::string simulation;
    std::string platform = "desktop";
    int startCheckPoint = 0;
    std::string flickMode;
    std::vector<Segment> segments;
    int64_t totalHundredths = 0;
    bool goal = false;
    // UTC, as 2026-12-26T07:40:00Z; only shown, never played.
    std::string date;
    std::vector<Entry> entries;
    std::vector<FrameTimes> frameTimes;
    // The frames' input events as an input script, frames counted from the replay's first frame.
    std::string events;

    int64_t FrameCount() const;
    double Seconds() const;
    bool operator==(const Replay&) const = default;
};

// Larger files, longer runs and more frames than this are refused: verifying a replay must end.
constexpr size_t kMaxReplayBytes = size_t{8} << 20;
constexpr int64_t kMaxReplayFrames = 720'000;
constexpr double kMaxReplaySeconds = 3.0 * 3600.0;

struct ReadReplay {
    std::optional<Replay> replay;
    // The events parsed, when the replay was read.
    std::vector<ScriptEvent> events;
    // One line saying what is wrong, when it was not.
    std::string error;
};

ReadReplay ParseReplay(const std::string& text);
std::string ReplayText(const Replay& replay);

}  // namespace engine
