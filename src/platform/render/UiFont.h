#pragma once

#include <imgui.h>

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/GlyphCoverage.h"

namespace engine {

// The game's characters, as the build finds them in its sources, and the atlas baked from them. Either path
// may be empty or name a missing file: the font is then baked as texts come.
struct BakedFont {
    std::filesystem::path characters;
    std::filesystem::path atlas;

    static BakedFont In(const std::filesystem::path& dir);
    // The build's bake: beside the installed font, else in the build. None in the browser, whose font file is
    // cut down to the game's characters already.
    static BakedFont OfThisBuild();
};

// The one TrueType font of the UI, baked into an ImGui atlas that holds just the characters the game shows.
// It is baked at a few sizes, since a glyph drawn at under half its baked size turns ragged.
class UiFont {
  public:
    static constexpr std::array<float, 3> kBakedPixels = {16.0f, 32.0f, 64.0f};

    // Reads the font file; throws naming the file when it cannot be read. The first bake covers the baked
    // font's characters, and is read from its atlas file when that was baked from the same font, characters
    // and settings (else baked and written there again).
    explicit UiFont(const std::string& path, BakedFont baked = {});

    // Notes a text about to be drawn.
    void Note(std::string_view text) { stale_ |= coverage_.Add(text); }
    // Bakes the atlas again when noted texts brought new characters; true when it did, so that the caller
    // uploads the atlas texture again.
    bool Refresh(ImFontAtlas& atlas);
    // The baked size to draw text of that many pixels from: the smallest not below it, else the largest.
    ImFont* FontFor(float pixels) const;

  private:
    void Bake(ImFontAtlas& atlas);
    uint64_t Key(const ImFontAtlas& atlas) const;

    std::string data_;
    GlyphCoverage coverage_;
    // The atlas keeps a pointer to the ranges it was built from.
    std::vector<ImWchar> ranges_;
    std::array<ImFont*, kBakedPixels.size()> fonts_{};
    bool stale_ = true;
    // Only the first bake, of the game's own characters, is kept: later ones depend on what was shown.
    std::filesystem::path atlasFile_;
};

}  // namespace engine
