#pragma once

#include <imgui.h>

#include <string_view>
#include <vector>

namespace engine {

// The characters the font atlas must hold: printable ASCII plus every character of the game's texts seen so
// far. Whole-script ranges would make the atlas tens of megabytes; the game uses a few hundred characters.
class GlyphCoverage {
  public:
    GlyphCoverage();

    // Adds the characters of a UTF-8 text; true when one of them was not covered before.
    bool Add(std::string_view text);
    bool Covers(ImWchar c) const;
    // Zero-terminated pairs of first and last character, as the font atlas takes them.
    std::vector<ImWchar> Ranges() const;

  private:
    std::vector<bool> covered_;
};

}  // namespace engine
