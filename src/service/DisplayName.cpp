/*
 * Decodes UTF-8 one character at a time for two uses: telling what is wrong with a name, and
 * making a name out of whatever text was wanted. Both go through the same decoder and control
 * test. The check stops at the first bad character, while the clean-up skips it and reads on.
 */
#include "service/DisplayName.h"

#include <cstdint>

namespace service {
namespace {

constexpr size_t kMaxCharacters = 16;

struct Character {
    char32_t code;
    std::string_view bytes;
};

// The next character of well-formed UTF-8 at `at`, or none (overlong forms, surrogates and values past
// U+10FFFF are malformed). Moves `at` past what it read, one byte for a malformed sequence.
std::optional<Character> Next(std::string_view text, size_t& at) {
    const size_t start = at;
    const auto lead = static_cast<uint8_t>(text[at++]);
    if (lead < 0x80) return Character{lead, text.substr(start, 1)};
    int more = 0;
    char32_t code = 0;
    char32_t least = 0;
    if ((lead & 0xe0) == 0xc0) {
        more = 1, code = lead & 0x1f, least = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        more = 2, code = lead & 0x0f, least = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        more = 3, code = lead & 0x07, least = 0x10000;
    } else {
        return std::nullopt;
    }
    // Reads ahead with `end` and leaves `at` just past the lead byte until the sequence proves
    // good. After a broken one the next call therefore starts at the following byte: E2 82 41
    // still yields the "A".
    size_t end = at;
    for (int i = 0; i < more; ++i, ++end) {
        if (end >= text.size() || (static_cast<uint8_t>(text[end]) & 0xc0) != 0x80) return std::nullopt;
        // C3 A9 gives 3 << 6 | 0x29 = 0xE9.
        code = code << 6 | (static_cast<uint8_t>(text[end]) & 0x3f);
    }
    if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return std::nullopt;
    at = end;
    return Character{code, text.substr(start, end - start)};
}

bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7f && code <= 0x9f); }

}  // namespace

std::optional<std::string> DisplayNameFault(std::string_view name) {
    size_t count = 0;
    for (size_t at = 0; at < name.size();) {
        const auto character = Next(name, at);
        if (!character) return "the name is not valid UTF-8";
        if (IsControl(character->code)) return "the name has a control character";
        ++count;
    }
    if (count == 0) return "the name is empty";
    if (count > kMaxCharacters) return "the name is longer than 16 characters";
    return std::nullopt;
}

std::string ValidDisplayName(std::string_view wanted, std::string_view fallback) {
    std::string name;
    size_t count = 0;
    for (size_t at = 0; at < wanted.size() && count < kMaxCharacters;) {
        const auto character = Next(wanted, at);
        // What is skipped does not count towards the 16 characters.
        if (!character || IsControl(character->code)) continue;
        name += character->bytes;
        ++count;
    }
    // The fallback is returned as given, without a check here.
    return name.empty() ? std::string(fallback) : name;
}

}  // namespace service
