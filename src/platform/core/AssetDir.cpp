/*
 * Finds the folder of the game's read-only files and builds paths beneath it. ResolveAssetDir
 * chooses among the places it is given; AssetDir fills those in from the process and the build
 * settings on its first call and keeps the answer for the rest of the run.
 */
#include "platform/core/AssetDir.h"

#include <SDL.h>

#include <cstdlib>

namespace engine {
namespace {

#ifndef __EMSCRIPTEN__
std::filesystem::path ExecutableDir() {
    char* base = SDL_GetBasePath();
    // SDL may have no answer; the caller then gets an empty path.
    if (!base) return {};
    std::filesystem::path dir(base);
    SDL_free(base);
    return dir;
}
#endif

// Compares the resolved paths: /a/build/bin seen from /a/build is "bin", inside, while /a/other is
// "../other", outside. A folder counts as within itself.
bool IsWithin(const std::filesystem::path& inner, const std::filesystem::path& outer) {
    std::error_code error;
    auto relative = std::filesystem::weakly_canonical(inner, error)
                        .lexically_relative(std::filesystem::weakly_canonical(outer, error));
    return !error && !relative.empty() && *relative.begin() != "..";
}

}  // namespace

std::filesystem::path ResolveAssetDir(const AssetPlaces& places) {
    // An empty value counts as unset; a named folder is taken without a look at whether it exists.
    if (places.override && *places.override) return places.override;
    // An executable in /usr/bin gives /usr/share/flickball.
    auto installed = (places.executableDir / ".." / "share" / "flickball").lexically_normal();
    if (std::filesystem::is_directory(installed)) return installed;
    if (IsWithin(places.executableDir, places.buildDir)) return places.sourceAssets;
    // Not found: errors then name the installed place, where the files belong.
    return installed;
}

const std::filesystem::path& AssetDir() {
#ifdef __EMSCRIPTEN__
    // The browser build's file system holds the assets at their source path.
    static const std::filesystem::path dir = FLICKBALL_ASSET_DIR;
#else
    static const std::filesystem::path dir = ResolveAssetDir(
        {std::getenv("FLICKBALL_DATA"), ExecutableDir(), FLICKBALL_BUILD_DIR, FLICKBALL_ASSET_DIR});
#endif
    return dir;
}

std::filesystem::path AssetPath(const std::string& relative) { return AssetDir() / relative; }

std::filesystem::path FontFile() {
    // Only the file name is carried over, so a font configured as /fonts/x.ttf is looked for as
    // font/x.ttf among the assets.
    auto installed = AssetPath("font/" + std::filesystem::path(FLICKBALL_FONT_FILE).filename().string());
    return std::filesystem::exists(installed) ? installed : std::filesystem::path(FLICKBALL_FONT_FILE);
}

}  // namespace engine
