/*
 * Runs coroutines in two passes of a frame, one for next-frame and timed waits and one for
 * end-of-frame waits. `Start` runs a routine at once up to its first wait; from then on a pass
 * picks the entries that are due, and `Resume` turns the newly recorded wait into an eligible
 * frame or time. Entries are only marked finished at first; `Compact` destroys their coroutine
 * frames once no resume is on the stack.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Component.h"
#include "platform/core/Log.h"

namespace engine {
namespace {

// Frame times are sums of float steps; a wait that lands exactly on a frame must not slip to the next one.
constexpr double kTimeEpsilon = 1e-6;

std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& entry : entries_) entry.handle.destroy();
}

void RoutineScheduler::Start(Component& owner, Routine routine, int64_t frame, const RoutineClocks& clocks) {
    Routine::Handle handle = routine.Release();
    if (!handle) return;
    // The weak pointer tells whether the owner still lives; the plain address is only compared, in
    // `StopAll`.
    Entry entry{owner.weak_from_this(), &owner, handle};
    entry.unheld = owner.runsWhenClockStopped;
    entries_.push_back(entry);
    // The clock is picked without `TimeOf`, which gives nothing while the game clock is held: the
    // first stretch runs even then.
    Resume(entries_.size() - 1, frame, entry.unheld ? clocks.unheld : clocks.game, false);
    Compact();
}

std::optional<double> RoutineScheduler::TimeOf(const Entry& entry, const RoutineClocks& clocks) {
    if (entry.unheld) return clocks.unheld;
    if (clocks.held) return std::nullopt;
    return clocks.game;
}

// Works on the index: a resumed routine may start others and grow the vector. Nothing is removed while a
// routine runs (see Compact).
void RoutineScheduler::Resume(size_t index, int64_t frame, double time, bool inEndPhase) {
    // The handle is copied because the resume may reallocate the vector; the entry is looked up
    // again afterwards.
    Routine::Handle handle = entries_[index].handle;
    ++depth_;
    handle.resume();
    --depth_;
    Entry& entry = entries_[index];
    auto& promise = handle.promise();
    if (handle.done()) {
        if (promise.exception) {
            auto owner = entry.owner.lock();
            Log::Error("Routine of " + (owner ? owner->typeName() : std::string("a destroyed component")) +
                       " failed: " + Describe(promise.exception));
        }
        entry.finished = true;
        return;
    }
    switch (promise.wait) {
        case WaitKind::EndOfFrame:
            // Awaited in the frame pass of frame 7, it is due at the end of frame 7; awaited in
            // the end pass of frame 7, at the end of frame 8.
            entry.eligibleFrame = inEndPhase ? frame + 1 : frame;
            break;
        case WaitKind::Seconds:
            entry.eligibleFrame = frame + 1;
            // One second awaited at time 2.5 ends at 3.5. The eligible frame keeps even a wait of
            // zero seconds from resuming twice in one frame.
            entry.until = time + promise.seconds;
            break;
        default:
            entry.eligibleFrame = frame + 1;
            break;
    }
}

bool RoutineScheduler::OwnerGone(const Entry& entry) {
    auto owner = entry.owner.lock();
    return !owner || owner->isDestroyed();
}

void RoutineScheduler::ResumeFrame(int64_t frame, const RoutineClocks& clocks) {
    // Routines started during the pass have already run to their first wait, so the pass stops at
    // the old count.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry& entry = entries_[i];
        if (entry.finished || OwnerGone(entry)) continue;
        std::optional<double> time = TimeOf(entry, clocks);
        if (!time) continue;
        auto wait = entry.handle.promise().wait;
        bool due = (wait == WaitKind::NextFrame && entry.eligibleFrame <= frame) ||
                   (wait == WaitKind::Seconds && entry.eligibleFrame <= frame &&
                    *time + kTimeEpsilon >= entry.until);
        if (due) Resume(i, frame, *time, false);
    }
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame(int64_t frame, const RoutineClocks& clocks) {
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        const Entry& entry = entries_[i];
        if (entry.finished || OwnerGone(entry)) continue;
        if (entry.handle.promise().wait != WaitKind::EndOfFrame || entry.eligibleFrame > frame) continue;
        if (std::optional<double> time = TimeOf(entry, clocks)) Resume(i, frame, *time, true);
    }
    Compact();
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto& entry : entries_) {
        if (entry.ownerAddress == &owner) entry.finished = true;
    }
    Compact();
}

void RoutineScheduler::Prune() {
    for (auto& entry : entries_) {
        if (OwnerGone(entry)) entry.finished = true;
    }
    Compact();
}

void RoutineScheduler::Compact() {
    // A running routine's frame must not be destroyed under it; the outermost caller compacts.
    if (depth_ > 0) return;
    // The stable partition keeps the remaining routines in the order they were started.
    auto gone =
        std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.finished; });
    for (auto it = gone; it != entries_.end(); ++it) it->handle.destroy();
    entries_.erase(gone, entries_.end());
}

}  // namespace engine
