#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/store/KeyValueStore.h"

// One records write, its own committed transaction in the write-ahead log: as the game writes it
// (synchronous NORMAL, no flush to the disk per write) and with a flush per write (FULL).

namespace {

void StoreWrite(benchmark::State& state, const char* synchronous) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("flickball-store-bench-" + std::string(synchronous));
    fs::remove_all(dir);
    {
        auto store = engine::KeyValueStore::Open(dir);
        store->database().Exec(std::string("PRAGMA synchronous = ") + synchronous);
        int n = 0;
        for (auto _ : state) benchmark::DoNotOptimize(store->SetInt("CURRENT_CHECK_POINT", n++ % 27));
    }
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK_CAPTURE(StoreWrite, normal, "NORMAL")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(StoreWrite, full, "FULL")->Unit(benchmark::kMicrosecond);
