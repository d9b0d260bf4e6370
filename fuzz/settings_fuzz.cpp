// Any bytes as the player's stored settings, one "name=value" a line: the options read from them are in
// range, and saving what was read and reading it again gives the same options.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "options/GameOptions.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SettingsTable.h"

namespace {

bool Same(const GameOptions& a, const GameOptions& b) {
    return a.musicVolume == b.musicVolume && a.effectsVolume == b.effectsVolume &&
           a.fullscreen == b.fullscreen && a.language == b.language && a.flickMode == b.flickMode &&
           a.helpSeen == b.helpSeen;
}

bool InRange(int volume) { return volume >= 0 && volume <= GameOptions::kMaxVolume; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto store = engine::KeyValueStore::OpenInMemory();
    engine::KeyValueStore::SetCurrent(store.get());
    std::string_view all(reinterpret_cast<const char*>(data), size);
    engine::SettingsTable table;
    while (!all.empty()) {
        const size_t end = all.find('\n');
        std::string_view line = all.substr(0, end);
        all = end == std::string_view::npos ? std::string_view() : all.substr(end + 1);
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        table.Set(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1)));
    }
    const GameOptions read = GameOptions::Load();
    if (!InRange(read.musicVolume) || !InRange(read.effectsVolume)) std::abort();
    read.Save();
    if (!Same(GameOptions::Load(), read)) std::abort();
    engine::KeyValueStore::SetCurrent(nullptr);
    return 0;
}
