#pragma once

#include <imgui.h>

#include <cstdint>
#include <filesystem>
#include <span>

namespace engine {

// A baked ImGui font atlas kept in a file, so that a start can skip the baking. The file holds the atlas's
// pixels and every font's glyphs, under a key of what they were baked from and a checksum of the rest.
class FontAtlasFile {
  public:
    // Fills an empty atlas with `fonts.size()` fonts; false, leaving the atlas empty, when the file is
    // missing, damaged or was baked under another key.
    static bool Load(const std::filesystem::path& file, uint64_t key, ImFontAtlas& atlas,
                     std::span<ImFont*> fonts);
    // Best effort, and whole or not at all: a start that cannot write it bakes again next time.
    static void Save(const std::filesystem::path& file, uint64_t key, const ImFontAtlas& atlas);
};

// A 64-bit hash to chain over byte strings, fast enough for the 4 MB font on every start.
uint64_t HashBytes(const void* data, size_t size, uint64_t seed);

}  // namespace engine
