/*
 * Queues callbacks under the frame that asked for them and runs them on a later frame, each
 * guarded against a thrown std::exception.
 */
#include "platform/services/DeferredCalls.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"

namespace engine {

void RunGuarded(std::string_view client, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        Log::Error(std::string(client) + " handler: " + e.what());
    }
}

void DeferredCalls::Add(int64_t frame, std::function<void()> call) {
    calls_.emplace_back(frame, std::move(call));
}

void DeferredCalls::RunDue(int64_t frame, std::string_view client) {
    std::vector<std::function<void()>> due;
    std::vector<std::pair<int64_t, std::function<void()>>> waiting;
    for (auto& [asked, call] : calls_) {
        // A call added in frame 7 stays queued while RunDue gets 7 and runs once it gets 8.
        if (asked < frame) {
            due.push_back(std::move(call));
        } else {
            waiting.emplace_back(asked, std::move(call));
        }
    }
    // The queue is settled before a handler runs, so a handler may Add another call without
    // disturbing the loop.
    calls_ = std::move(waiting);
    for (const auto& call : due) RunGuarded(client, call);
}

}  // namespace engine
