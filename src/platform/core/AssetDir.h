#pragma once

#include <filesystem>
#include <string>

namespace engine {

// The folder of the game's read-only files (sounds, course, font, icon). In order: the folder named by the
// FLICKBALL_DATA environment variable; share/flickball beside the executable's folder, as installed; the
// source tree's assets for a program that runs from its build folder.
const std::filesystem::path& AssetDir();
std::filesystem::path AssetPath(const std::string& relative);

struct AssetPlaces {
    const char* override;  // FLICKBALL_DATA, or null
    std::filesystem::path executableDir;
    std::filesystem::path buildDir;
    std::filesystem::path sourceAssets;
};
// The choice behind AssetDir(), apart from the process.
std::filesystem::path ResolveAssetDir(const AssetPlaces& places);

// The font the UI draws with: the one installed with the game, else the system's.
std::filesystem::path FontFile();

}  // namespace engine
