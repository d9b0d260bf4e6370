#pragma once

#include <imgui.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/GlyphCoverage.h"

namespace engine {

// The one TrueType font of the UI, baked into an ImGui atlas that holds just the characters the game shows.
class UiFont {
public:
    static constexpr float kBakedPixels = 64.0f;

    // Reads the font file; throws naming the file when it cannot be read.
    explicit UiFont(const std::string& path);

    // Notes a text about to be drawn.
    void Note(std::string_view text) { stale_ |= coverage_.Add(text); }
    // Bakes the atlas again when noted texts brought new characters; true when it did, so that the caller
    // uploads the atlas texture again.
    bool Refresh(ImFontAtlas& atlas);
    ImFont* font() const { return font_; }
    const GlyphCoverage& coverage() const { return coverage_; }

private:
    std::vector<unsigned char> data_;
    GlyphCoverage coverage_;
    // The atlas keeps a pointer to the ranges it was built from.
    std::vector<ImWchar> ranges_;
    ImFont* font_ = nullptr;
    bool stale_ = true;
};

}  // namespace engine
