/*
 * Keeps one flag per codepoint, set by Add and turned by Ranges into the list a font atlas is
 * baked from.
 */
#include "platform/render/GlyphCoverage.h"

#include <imgui_internal.h>

namespace engine {
namespace {

constexpr size_t kCharacterCount = IM_UNICODE_CODEPOINT_MAX + 1;

}  // namespace

GlyphCoverage::GlyphCoverage() : covered_(kCharacterCount, false) {
    for (ImWchar c = 0x20; c <= 0x7E; ++c) covered_[c] = true;
}

bool GlyphCoverage::Add(std::string_view text) {
    bool grew = false;
    const char* at = text.data();
    const char* end = at + text.size();
    while (at < end) {
        unsigned int c = 0;
        // Malformed bytes decode to the replacement character, which is then covered like any
        // other.
        at += ImTextCharFromUtf8(&c, at, end);
        // Control characters have no glyph; newlines only break lines.
        if (c < 0x20 || c >= kCharacterCount || covered_[c]) continue;
        covered_[c] = true;
        grew = true;
    }
    return grew;
}

// Has no range check: c must not exceed IM_UNICODE_CODEPOINT_MAX.
bool GlyphCoverage::Covers(ImWchar c) const { return covered_[c]; }

std::vector<ImWchar> GlyphCoverage::Ranges() const {
    std::vector<ImWchar> ranges;
    for (size_t c = 0; c < kCharacterCount; ++c) {
        if (!covered_[c]) continue;
        // Extends the last pair while characters are adjacent: ASCII plus é gives 0x20, 0x7E,
        // 0xE9, 0xE9, 0.
        if (!ranges.empty() && ranges.back() + 1u == c) {
            ranges.back() = static_cast<ImWchar>(c);
        } else {
            ranges.push_back(static_cast<ImWchar>(c));
            ranges.push_back(static_cast<ImWchar>(c));
        }
    }
    ranges.push_back(0);
    return ranges;
}

}  // namespace engine
