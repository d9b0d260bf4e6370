// Any bytes as a replay file: a replay whose events all fall within its frames and that writes back as the
// same text, or one line saying why it is refused.
#include <cstdlib>
#include <string>

#include "platform/replay/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine;
    const std::string text(reinterpret_cast<const char*>(data), size);
    ReadReplay read = ParseReplay(text);
    if (!read.replay) {
        if (read.error.empty() || read.error.find('\n') != std::string::npos || !read.events.empty())
            std::abort();
        return 0;
    }
    const Replay& replay = *read.replay;
    if (replay.FrameCount() > kMaxReplayFrames || replay.Seconds() > kMaxReplaySeconds) std::abort();
    if (!read.events.empty() && read.events.back().frame >= replay.FrameCount()) std::abort();
    ReadReplay again = ParseReplay(ReplayText(replay));
    if (!again.replay || !(*again.replay == replay)) std::abort();
    return 0;
}
