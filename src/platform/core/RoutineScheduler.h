#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Routine.h"

namespace engine {

class Component;

// Time since start on the game clock and on the clock that runs on while the game's is held, and whether it
// is held this frame. Routines of components marked `runsWhenClockStopped` go by the second.
struct RoutineClocks {
    double game = 0.0;
    double unheld = 0.0;
    bool held = false;
};

// Resumes routines at their moments of the frame; a routine dies with its component.
class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    void Start(Component& owner, Routine routine, int64_t frame, const RoutineClocks& clocks);
    // Routines waiting for the next frame, or whose seconds have run out.
    void ResumeFrame(int64_t frame, const RoutineClocks& clocks);
    void ResumeEndOfFrame(int64_t frame, const RoutineClocks& clocks);
    void StopAll(const Component& owner);
    // Drops routines whose component has gone.
    void Prune();
    size_t count() const { return entries_.size(); }

  private:
    struct Entry {
        std::weak_ptr<Component> owner;
        const Component* ownerAddress;
        Routine::Handle handle;
        int64_t eligibleFrame = 0;
        double until = 0.0;
        bool finished = false;
        bool unheld = false;
    };

    // The entry's clock, or nothing while it stands still.
    static std::optional<double> TimeOf(const Entry& entry, const RoutineClocks& clocks);
    void Resume(size_t index, int64_t frame, double time, bool inEndPhase);
    static bool OwnerGone(const Entry& entry);
    void Compact();

    std::vector<Entry> entries_;
    int depth_ = 0;
};

}  // namespace engine
