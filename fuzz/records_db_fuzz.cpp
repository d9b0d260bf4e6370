// Any bytes as records.db: the store opens; a file it cannot use is moved aside byte for byte.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/store/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// In memory where the machine has it: every run creates, syncs and deletes files.
const fs::path& Dir() {
    static const fs::path dir =
        (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
        ("flickball-fuzz-" + std::to_string(getpid()));
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::KeyValueStore;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    fs::remove_all(Dir());
    fs::create_directories(Dir());
    std::ofstream(Dir() / KeyValueStore::kFileName, std::ios::binary) << bytes;
    {
        auto store = KeyValueStore::Open(Dir());
        store->SetString("CheckPointTime_1", "00:41.27");
        (void)store->GetInt("CURRENT_CHECK_POINT", -1);
        (void)store->List();
    }
    for (const auto& entry : fs::directory_iterator(Dir())) {
        std::string name = entry.path().filename().string();
        bool aside = name.rfind("records.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
                     name.find("-shm") == std::string::npos;
        if (aside && Read(entry.path()) != bytes) std::abort();
    }
    fs::remove_all(Dir());
    return 0;
}
