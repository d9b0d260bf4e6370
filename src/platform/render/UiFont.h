#pragma once

#include <imgui.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/GlyphCoverage.h"

namespace engine {

// The one TrueType font of the UI, baked into an ImGui atlas that holds just the characters the game shows.
// It is baked at a few sizes, since a glyph drawn at under half its baked size turns ragged.
class UiFont {
  public:
    static constexpr std::array<float, 3> kBakedPixels = {16.0f, 32.0f, 64.0f};

    // Reads the font file; throws naming the file when it cannot be read.
    explicit UiFont(const std::string& path);

    // Notes a text about to be drawn.
    void Note(std::string_view text) { stale_ |= coverage_.Add(text); }
    // Bakes the atlas again when noted texts brought new characters; true when it did, so that the caller
    // uploads the atlas texture again.
    bool Refresh(ImFontAtlas& atlas);
    // The baked size to draw text of that many pixels from: the smallest not below it, else the largest.
    ImFont* FontFor(float pixels) const;

  private:
    std::vector<unsigned char> data_;
    GlyphCoverage coverage_;
    // The atlas keeps a pointer to the ranges it was built from.
    std::vector<ImWchar> ranges_;
    std::array<ImFont*, kBakedPixels.size()> fonts_{};
    bool stale_ = true;
};

}  // namespace engine
