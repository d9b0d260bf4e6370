// Any bytes as an input script: parsed events or one `input:LINE:` error, and events that can be played.
#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine;
    ParsedScript parsed = ParseInputScript(std::string(reinterpret_cast<const char*>(data), size));
    if (parsed.error) {
        if (!parsed.events.empty() || parsed.error->line < 1) std::abort();
        if (parsed.error->Describe().rfind("input:", 0) != 0) std::abort();
        return 0;
    }
    // Starting at 0 also rejects a negative first frame; equal frames pass, since several events
    // may share one.
    int64_t last = 0;
    for (const auto& event : parsed.events) {
        if (event.frame < last || !std::isfinite(event.position.x) || !std::isfinite(event.position.y))
            std::abort();
        last = event.frame;
    }
    Input input;
    ScriptInputSource source(parsed.events);
    // After frame 0 it jumps to the last event's frame, so events at 0 and 1,000,000 need two
    // passes and not a million. The loop ends only if Apply also plays the events in between.
    for (int64_t frame = 0; !source.isFinished(); frame = std::max(frame + 1, parsed.events.back().frame)) {
        input.BeginFrame(static_cast<double>(frame) / 60.0);
        source.Apply(frame, input);
    }
    return 0;
}
