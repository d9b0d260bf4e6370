// Touch events of an input script, each finger its own, all in one frame: the cost grows with their number,
// not with its square.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/input/InputScript.h"

namespace {

void ScriptedTouches(benchmark::State& state) {
    std::string text;
    for (int64_t i = 0; i < state.range(0); ++i) {
        const std::string finger = std::to_string(i);
        text += "0 touch-begin " + finger + " 1 1\n0 touch-move " + finger + " 2 2\n0 touch-end " + finger +
                " 3 3\n";
    }
    const engine::ParsedScript parsed = engine::ParseInputScript(text);
    for (auto _ : state) {
        engine::Input input;
        engine::ScriptInputSource source(parsed.events);
        for (int64_t frame = 0; frame < 5; ++frame) {
            input.BeginFrame(static_cast<double>(frame) / 60.0);
            source.Apply(frame, input);
        }
        benchmark::DoNotOptimize(input.touchCount());
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(ScriptedTouches)->Range(1 << 10, 1 << 16)->Complexity()->Unit(benchmark::kMillisecond);
